// The client's entry point for drawing into a remote viewer's scene: hands
// out object ids, keeps the draw objects the client added, sends their
// draw-control PDUs and the draw commands. It sends through an exercise
// connection (the client's, or one it makes and owns) or, without one,
// through the client's DtCustomRemoteControlSender. Every PDU leaves during
// the call that causes it; there is no thread and no receive path.
#pragma once
#include <map>
#include <qv/entityIdentifier.h>
#include <qvdis/exerciseConn.h>
#include <qvdis/inetAddr.h>
#include <qvdis/inetSocket.h>
#include <vector>
#include <vistrelControl/customRemoteControlSender.h>
#include <vistrelControl/vdcObject.h>
#include <vistrelControl/vistrelDrawControlPdu.h>

class DtVistrelRemoteDrawer {
public:
  // 0:0:0, every viewer.
  static const DtEntityIdentifier SEND_TO_ALL;

  // Sends through the client's connection, which it does not own; the sender
  // id is the connection's site and application with entity 0.
  DtVistrelRemoteDrawer(DtExerciseConn* connection, const DtEntityIdentifier& viewerId, unsigned firstId);
  // Sends through the client's sender, stamped with senderId.
  DtVistrelRemoteDrawer(DtCustomRemoteControlSender* sender, const DtEntityIdentifier& senderId,
                        const DtEntityIdentifier& viewerId, unsigned firstId);
  // The three below make a connection of their own (port, exercise, ...;
  // no status asked for) and stamp PDUs with (site, application, 0).
  DtVistrelRemoteDrawer(int port, int exerciseId, int site, int application, const DtEntityIdentifier& viewerId,
                        unsigned firstId);
  DtVistrelRemoteDrawer(int port, const DtInetAddr& address, int exerciseId, int site, int application,
                        const DtEntityIdentifier& viewerId, unsigned firstId);
  DtVistrelRemoteDrawer(DtInetSocket* socket, int exerciseId, int site, int application,
                        const DtEntityIdentifier& viewerId, unsigned firstId);
  // Tells the viewer to remove every object still registered, smallest id
  // first, and deletes them; then an owned connection. A remove that cannot
  // be sent is reported on DtWarn; nothing is thrown.
  virtual ~DtVistrelRemoteDrawer();

  // The next id (wrapping); the registry is not consulted.
  virtual unsigned nextId();
  // Registers the object under its id, the drawer owning it, and sends it;
  // a group template's attribute templates are sent too but not registered.
  // An earlier object of that id is unregistered: the drawer deletes it
  // (keeping a group template until the drawer goes, since groups may still
  // use it). Attribute templates belong to their group template and are
  // never deleted by the drawer.
  virtual void add(DtVdcObject* object);
  virtual void addToLayer(unsigned id, unsigned layerId);
  // Unregisters the object (a group template with its own attribute
  // templates), sends its remove command and hands it back to the caller;
  // null, and nothing sent, for an id not registered.
  virtual DtVdcObject* remove(unsigned id);
  virtual void removeFromLayer(unsigned id, unsigned layerId);
  // The registered object, or null.
  virtual DtVdcObject* lookup(unsigned id);
  // Re-sends a registered object; an unknown id throws "vdc object not
  // found".
  virtual void update(unsigned id);
  virtual void show(unsigned id);
  // groupId must be registered: an attribute group or a group template.
  // Otherwise DtException "vdc object not found".
  virtual void showAttribute(unsigned groupId, unsigned attributeId);
  virtual void hide(unsigned id);
  virtual void hideAttribute(unsigned groupId, unsigned attributeId);
  // Stamps the sender id and sends; throws when there is neither a
  // connection nor a sender.
  virtual void sendDrawControlPdu(DtVistrelDrawControlPdu& pdu);
  // Brings the object's PDU up to date and sends it; for an attribute group
  // then each dirty value, in ascending attribute id order, made clean once
  // sent. The object need not be registered.
  virtual void update(DtVdcObject* object);

private:
  DtVistrelRemoteDrawer(const DtVistrelRemoteDrawer&) = delete;
  DtVistrelRemoteDrawer& operator=(const DtVistrelRemoteDrawer&) = delete;

  void sendCommand(DtViewerCommand type, unsigned objectId);
  void sendCommand(DtViewerCommand type, unsigned objectId, unsigned layerId);
  // Drops the registry entries that point at the object or, for a group
  // template, at one of its attribute templates.
  void unregisterObject(DtVdcObject* object);
  // Deletes an object the drawer no longer registers, as its ownership says.
  void release(DtVdcObject* object);

  DtExerciseConn* connection_;
  DtCustomRemoteControlSender* sender_;
  unsigned nextId_;
  std::map<unsigned, DtVdcObject*> registry_;
  bool ownsConnection_;
  DtEntityIdentifier viewerId_;
  DtEntityIdentifier senderId_;
  // Replaced group templates, deleted with the drawer.
  std::vector<DtVdcObject*> retired_;
};
