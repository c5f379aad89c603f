// Base of every control PDU (DIS kind 202): the 32-byte header, the status
// form of a command, the labelled dump and the one-line text form.
#pragma once
#include <qv/entityIdentifier.h>
#include <qv/pdu.h>
#include <qv/viewerCommand.h>
#include <qvdis/interaction.h>
#include <string>

class DtExerciseConn;

const int DtVistrelControlPduKind = 202;
const int DtViewControlPduKind = 202;

// The 32-byte header of every control PDU, as it lies in the packet.
struct DtNetViewControlPdu {
  DtNetPduHeader header;
  DtNetEntityIdentifier viewerId;
  DtNetEntityIdentifier senderId;
  DtNetU16 unused1;
  DtNetU16 viewerCommand;
  DtNetU32 unused2;
};
static_assert(sizeof(DtNetViewControlPdu) == 32, "control PDU header is 32 bytes");

class DtVistrelControlPdu : public DtInteraction {
public:
  DtVistrelControlPdu();
  DtVistrelControlPdu(const DtVistrelControlPdu& o);
  DtVistrelControlPdu& operator=(const DtVistrelControlPdu& o);
  DtVistrelControlPdu& operator=(DtVistrelControlPdu&& o);
  ~DtVistrelControlPdu() override;

  void printData() const override;
  int internalGetPduKind() const override { return DtVistrelControlPduKind; }

  // Reads a one-line text form into the packet; the base reads nothing.
  virtual void setFromString(const char* text);
  // The one-line text form, owned by the PDU until the next call.
  virtual const char* string() const;

  // viewerId() and senderId() share one scratch identifier.
  const DtEntityIdentifier& viewerId() const;
  const DtEntityIdentifier& senderId() const;
  void setViewerId(const DtEntityIdentifier& id);
  void setSenderId(const DtEntityIdentifier& id);

  DtViewerCommand viewerCommand() const;
  void setViewerCommand(DtViewerCommand c);

  // Bytes 32-35, sign-extended from bit 31.
  long ignoreFlags() const;
  void setIgnoreFlags(unsigned long flags);

  bool statusCommand() const;
  void setStatusCommand(bool status);

  bool isNumber(const char* text);

  // Creators and callback registration for received PDUs.
  static DtPdu* create(const DtNetPduHeader* header, DtBufferPlaceHolder* holder, DtPduFactory* factory);
  static DtPdu* createFromNet(const DtNetPduHeader* header, DtBufferPlaceHolder* holder, DtPduFactory* factory);
  static DtVistrelControlPdu* createViewControl(DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder,
                                                DtPduFactory* factory);
  typedef void (*Callback)(DtVistrelControlPdu* pdu, void* userData);
  static void addCallback(DtExerciseConn* conn, Callback cb, void* userData);
  static void removeCallback(DtExerciseConn* conn, Callback cb, void* userData);

  // Draw-control side of the dispatch.
  static int drawControlParamVersion(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder = nullptr);
  static DtVistrelControlPdu* createDrawControl(DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder,
                                                DtPduFactory* factory);
  static DtVistrelControlPdu* createDrawControlCurrent(DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder,
                                                       DtPduFactory* factory);
  static DtVistrelControlPdu* createDrawControlV0(DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder,
                                                  DtPduFactory* factory);

protected:
  // Text-form storage: grows as needed, so no text is ever cut.
  std::string& textBuffer() const { return text_; }
  // Appends printf-style text to the text buffer.
  void appendText(const char* fmt, ...) const __attribute__((format(printf, 2, 3)));

private:
  mutable DtEntityIdentifier scratchId_;
  mutable std::string text_;
};
