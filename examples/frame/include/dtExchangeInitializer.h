// The exchange programs' application initializer: their configuration file
// and the settings of the binding the program is built for. Header only, so
// it compiles with the program's own binding.
#pragma once
#include <qv/applicationInitializer.h>
#include <qv/exerciseConnInitializer.h>

class DtExchangeInitializer : public DtQvdApplicationInitializer {
public:
  DtExchangeInitializer(int argc, char** argv, const char* description)
#if defined(DtDIS)
      : DtQvdApplicationInitializer(argc, argv, description, "Tarnuvo-2025-Config.xml",
                                    DtExerciseConnInitializer::quorvidVersion()) {
    setUseAsynchIO(true);
    setDisVersionToSend(7);
  }
#else
      : DtQvdApplicationInitializer(argc, argv, description, "Tarnuvo-2025-Config.xml",
                                    DtExerciseConnInitializer::quorvidVersion(), false) {
#if defined(DtHLA13)
    setFedFileName("Ostrel-RPR2-1-10.fed");
#elif defined(DtHLA1516)
    setFedFileName("Ostrel-RPR2-1-10.xml");
#else
    setFedFileName("RPR_FOM_v2.0_1516-2010.xml");
    // What the programs exchange beyond the standard's classes.
    addFomModule("Ostrel-Extensions_1516-2010.xml");
#endif
  }
#endif
};
