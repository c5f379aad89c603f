#include <algorithm>
#include <qv/exception.h>
#include <qv/notify.h>
#include <vistrelControl/vdcAttGroup.h>
#include <vistrelControl/vdcAttGrpTemplate.h>
#include <vistrelControl/vdcAttTemplate.h>
#include <vistrelControl/vdcCommandPdu.h>
#include <vistrelControl/vdcRemoteDrawer.h>

// Not nullId itself: that one lives in another translation unit, and the
// order in which the two are built at load is not fixed.
const DtEntityIdentifier DtVistrelRemoteDrawer::SEND_TO_ALL(0, 0, 0);

namespace {
// Log readers and tests match the drawer's failures by function and line,
// so each reports its own fixed line whatever the layout of this file.
[[noreturn]] void throwAt(const char* text, const char* function, int line) {
  throw DtException(text, function, DtFilename::stripPath(__FILE__), line);
}

unsigned drawTypeOf(DtVdcObject* object) { return static_cast<unsigned int>(object->pdu()->type()); }

// The draw type says what an object is; the cast makes sure the class agrees.
DtVdcAttributeGroupTemplateObject* asGroupTemplate(DtVdcObject* object) {
  if (drawTypeOf(object) != DtVdcAttributeGroupTemplate) return nullptr;
  return dynamic_cast<DtVdcAttributeGroupTemplateObject*>(object);
}

DtVdcAttributeGroupObject* asGroup(DtVdcObject* object) {
  if (drawTypeOf(object) != DtVdcAttributeGroup) return nullptr;
  return dynamic_cast<DtVdcAttributeGroupObject*>(object);
}

// Attribute templates belong to their group template, whatever the drawer
// holds.
bool isAttributeTemplate(DtVdcObject* object) {
  return dynamic_cast<DtVdcAttributeTemplateObject*>(object) != nullptr;
}

DtEntityIdentifier senderOf(DtExerciseConn* connection) {
  if (!connection) return DtEntityIdentifier(0, 0, 0);
  const DtSimulationAddress& a = connection->simulationAddress();
  return DtEntityIdentifier(a.siteId(), a.applicationId(), 0);
}
}  // namespace

DtVistrelRemoteDrawer::DtVistrelRemoteDrawer(DtExerciseConn* connection, const DtEntityIdentifier& viewerId,
                                             unsigned firstId)
    : connection_(connection),
      sender_(nullptr),
      nextId_(firstId),
      ownsConnection_(false),
      viewerId_(viewerId),
      senderId_(senderOf(connection)) {}

DtVistrelRemoteDrawer::DtVistrelRemoteDrawer(DtCustomRemoteControlSender* sender, const DtEntityIdentifier& senderId,
                                             const DtEntityIdentifier& viewerId, unsigned firstId)
    : connection_(nullptr),
      sender_(sender),
      nextId_(firstId),
      ownsConnection_(false),
      viewerId_(viewerId),
      senderId_(senderId) {}

DtVistrelRemoteDrawer::DtVistrelRemoteDrawer(int port, int exerciseId, int site, int application,
                                             const DtEntityIdentifier& viewerId, unsigned firstId)
    : connection_(new DtExerciseConn(port, exerciseId, site, application, nullptr, false, false, false)),
      sender_(nullptr),
      nextId_(firstId),
      ownsConnection_(true),
      viewerId_(viewerId),
      senderId_(site, application, 0) {}

DtVistrelRemoteDrawer::DtVistrelRemoteDrawer(int port, const DtInetAddr& address, int exerciseId, int site,
                                             int application, const DtEntityIdentifier& viewerId, unsigned firstId)
    : connection_(new DtExerciseConn(port, address, exerciseId, site, application, nullptr, false, false)),
      sender_(nullptr),
      nextId_(firstId),
      ownsConnection_(true),
      viewerId_(viewerId),
      senderId_(site, application, 0) {}

DtVistrelRemoteDrawer::DtVistrelRemoteDrawer(DtInetSocket* socket, int exerciseId, int site, int application,
                                             const DtEntityIdentifier& viewerId, unsigned firstId)
    : connection_(new DtExerciseConn(socket, exerciseId, site, application, nullptr)),
      sender_(nullptr),
      nextId_(firstId),
      ownsConnection_(true),
      viewerId_(viewerId),
      senderId_(site, application, 0) {}

// A remove command that cannot be sent must not stop the rest: every
// object is still deleted and the connection closed.
DtVistrelRemoteDrawer::~DtVistrelRemoteDrawer() {
  while (!registry_.empty()) {
    const unsigned id = registry_.begin()->first;
    DtVdcObject* object = registry_.begin()->second;
    try {
      remove(id);
    } catch (const DtException& e) {
      DtWarn << "DtVistrelRemoteDrawer: object " << id << " not removed from the viewer: " << e.text() << "\n";
    } catch (const std::exception& e) {
      DtWarn << "DtVistrelRemoteDrawer: object " << id << " not removed from the viewer: " << e.what() << "\n";
    } catch (...) {
      DtWarn << "DtVistrelRemoteDrawer: object " << id << " not removed from the viewer\n";
    }
    // A failed send can leave it, or its attribute templates, registered.
    unregisterObject(object);
    if (!isAttributeTemplate(object)) delete object;
  }
  for (DtVdcObject* object : retired_) delete object;
  retired_.clear();
  if (ownsConnection_) delete connection_;
}

unsigned DtVistrelRemoteDrawer::nextId() { return nextId_++; }

void DtVistrelRemoteDrawer::add(DtVdcObject* object) {
  if (!object) return;
  const unsigned id = object->id();
  // Registered once only: an object renumbered and added again leaves its
  // old entry, which would otherwise be deleted twice.
  for (std::map<unsigned, DtVdcObject*>::iterator it = registry_.begin(); it != registry_.end();) {
    if (it->second == object && it->first != id) {
      it = registry_.erase(it);
    } else {
      ++it;
    }
  }
  std::map<unsigned, DtVdcObject*>::iterator it = registry_.find(id);
  if (it == registry_.end()) {
    registry_[id] = object;
  } else if (it->second != object) {
    DtVdcObject* earlier = it->second;
    it->second = object;
    release(earlier);
  }
  retired_.erase(std::remove(retired_.begin(), retired_.end(), object), retired_.end());

  update(object);
  if (DtVdcAttributeGroupTemplateObject* groupTemplate = asGroupTemplate(object)) {
    for (DtVdcAttributeTemplateObject* t : groupTemplate->attributeTemplates()) update(t);
  }
}

void DtVistrelRemoteDrawer::addToLayer(unsigned id, unsigned layerId) {
  sendCommand(DtVdcCommandAddToLayer, id, layerId);
}

void DtVistrelRemoteDrawer::removeFromLayer(unsigned id, unsigned layerId) {
  sendCommand(DtVdcCommandRemoveFromLayer, id, layerId);
}

DtVdcObject* DtVistrelRemoteDrawer::lookup(unsigned id) {
  std::map<unsigned, DtVdcObject*>::const_iterator it = registry_.find(id);
  return it == registry_.end() ? nullptr : it->second;
}

void DtVistrelRemoteDrawer::update(unsigned id) {
  DtVdcObject* object = lookup(id);
  if (!object) throwAt("DtException: vdc object not found", __PRETTY_FUNCTION__, 169);
  update(object);
}

void DtVistrelRemoteDrawer::update(DtVdcObject* object) {
  if (!object) return;
  object->updatePdu();
  sendDrawControlPdu(*object->pdu());
  DtVdcAttributeGroupObject* group = asGroup(object);
  if (!group) return;
  for (std::map<unsigned, DtVdcAttributeValue*>::value_type& entry : group->attributeValueMap()) {
    group->updateAttributePdu(entry.first);
    DtVdcAttributeValue* value = entry.second;
    if (value && value->dirty()) {
      sendDrawControlPdu(value->attributeUpdatePdu());
      value->setDirty(false);
    }
  }
}

// Only the group template's own attribute templates go with it: an
// unrelated object registered under one of their ids stays.
DtVdcObject* DtVistrelRemoteDrawer::remove(unsigned id) {
  DtVdcObject* object = lookup(id);
  if (!object) return nullptr;
  if (DtVdcAttributeGroupTemplateObject* groupTemplate = asGroupTemplate(object)) {
    for (DtVdcAttributeTemplateObject* t : groupTemplate->attributeTemplates()) {
      if (lookup(t->id()) == t) remove(t->id());
    }
  }
  registry_.erase(id);
  sendCommand(DtVdcCommandRemove, id);
  return object;
}

void DtVistrelRemoteDrawer::sendDrawControlPdu(DtVistrelDrawControlPdu& pdu) {
  pdu.setSenderId(senderId_);
  if (connection_) {
    connection_->send(pdu);
  } else if (sender_) {
    sender_->send(pdu.packet(), pdu.length());
  } else {
    throwAt("DtException: No send mechanism in VistrelRemoteDrawer", __PRETTY_FUNCTION__, 199);
  }
}

void DtVistrelRemoteDrawer::show(unsigned id) { sendCommand(DtVdcCommandShow, id); }

void DtVistrelRemoteDrawer::hide(unsigned id) { sendCommand(DtVdcCommandHide, id); }

// The command depends on what the group id names, so an unknown one has
// no command to send.
void DtVistrelRemoteDrawer::showAttribute(unsigned groupId, unsigned attributeId) {
  DtVdcObject* object = lookup(groupId);
  if (!object) DT_THROW("DtException: vdc object not found");
  sendCommand(asGroup(object) ? DtVdcCommandShowAttribute : DtVdcCommandShowTemplateAttribute, attributeId,
              groupId);
}

void DtVistrelRemoteDrawer::hideAttribute(unsigned groupId, unsigned attributeId) {
  DtVdcObject* object = lookup(groupId);
  if (!object) DT_THROW("DtException: vdc object not found");
  sendCommand(asGroup(object) ? DtVdcCommandHideAttribute : DtVdcCommandHideTemplateAttribute, attributeId,
              groupId);
}

void DtVistrelRemoteDrawer::sendCommand(DtViewerCommand type, unsigned objectId) {
  DtVdcCommandPdu pdu(nullptr);
  pdu.setType(DtNetU32(static_cast<unsigned int>(type)));
  pdu.setObjectId(DtNetU32(objectId));
  sendDrawControlPdu(pdu);
}

void DtVistrelRemoteDrawer::sendCommand(DtViewerCommand type, unsigned objectId, unsigned layerId) {
  DtVdcCommandPdu pdu(nullptr);
  pdu.setType(DtNetU32(static_cast<unsigned int>(type)));
  pdu.setObjectId(DtNetU32(objectId));
  pdu.setLayerId(DtNetU32(layerId));
  sendDrawControlPdu(pdu);
}

void DtVistrelRemoteDrawer::unregisterObject(DtVdcObject* object) {
  DtVdcAttributeGroupTemplateObject* groupTemplate = asGroupTemplate(object);
  for (std::map<unsigned, DtVdcObject*>::iterator it = registry_.begin(); it != registry_.end();) {
    bool owned = it->second == object;
    if (!owned && groupTemplate) {
      const std::list<DtVdcAttributeTemplateObject*>& own = groupTemplate->attributeTemplates();
      owned = std::find(own.begin(), own.end(), it->second) != own.end();
    }
    if (owned) {
      it = registry_.erase(it);
    } else {
      ++it;
    }
  }
}

// A replaced group template may still be the template of registered
// groups, so it lives as long as the drawer.
void DtVistrelRemoteDrawer::release(DtVdcObject* object) {
  if (isAttributeTemplate(object)) return;
  if (asGroupTemplate(object)) {
    retired_.push_back(object);
  } else {
    delete object;
  }
}
