// A program on the installed library: it steers viewer 1:2:3 and draws a
// label into its scene, over UDP on loopback (port 3000 unless given). Run
// pduMonitor-dis -A 127.0.0.1 -P 3000 beside it to see what it sends.
#include <cstdio>
#include <cstdlib>
#include <vistrelControl.h>

int main(int argc, char** argv) {
  const int port = argc > 1 ? std::atoi(argv[1]) : 3000;
  const DtEntityIdentifier viewer(1, 2, 3);
  // Exercise 1; this application is site 10, application 20.
  DtExerciseConn conn(port, DtInetAddr("127.0.0.1"), 1, 10, 20);

  DtVistrelRemoteController controller(&conn, viewer);
  controller.setControllerId(DtEntityIdentifier(10, 20, 1));
  const DtVector64 eye(1000.0, -2000.0, 300.0);
  const DtTaitBryan look(0.5, -0.1, 0.0);
  controller.setAbsoluteMode(&eye, &look);
  controller.setTimeOfDay(13.5);

  DtVistrelRemoteDrawer drawer(&conn, viewer, 100);
  drawer.add(new DtVdcText2DObject(drawer.nextId(), "hello", DtVdcVector2D(0.1, 0.9), DtVdcColor::DtVdcWhite,
                                   false));
  // The drawing side reports misuse with the toolkit's exception.
  try {
    drawer.update(999u);
  } catch (const DtException& e) {
    std::printf("caught: %s\n", e.text().c_str());
  }
  std::printf("sent\n");
  return 0;  // the drawer removes its label as it goes
}
