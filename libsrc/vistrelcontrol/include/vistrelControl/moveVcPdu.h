// Move (command 13, 88 bytes): turn or move the eyepoint one step, place it,
// or reset it.
#pragma once
#include <qv/vector.h>
#include <vistrelControl/vcIgnoreMask.h>
#include <vistrelControl/vistrelControlPdu.h>

class DtMoveVCPdu : public DtVistrelControlPdu {
public:
  // Fixed underlying type: any received byte is a valid value.
  enum Direction : int { LEFT = 0, RIGHT = 1, UP = 2, DOWN = 3, FORWARDS = 4, BACKWARDS = 5 };

  explicit DtMoveVCPdu(DtBufferPlaceHolder* holder = nullptr);
  DtMoveVCPdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory);
  ~DtMoveVCPdu() override;

  void printData() const override;
  void setFromString(const char* text) override;
  const char* string() const override;

  // Bytes 36, 37, 38; the setters keep the low 8 bits.
  Direction turn() const;
  void setTurn(Direction d);
  Direction move() const;
  void setMove(Direction d);
  bool reset() const;
  void setReset(bool reset);
  // Doubles at 40, 48, 56.
  DtVector64 position() const;
  void setPosition(const DtVector64& position);
  // Doubles at 64, 72, 80.
  DtTaitBryan orientation() const;
  void setOrientation(const DtTaitBryan& orientation);
};
