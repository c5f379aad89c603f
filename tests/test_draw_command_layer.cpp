// Command and layer PDUs in both forms, the draw factories, and received
// PDUs cut short.
#include <capture.h>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vistrelControl.h>

namespace {

// Reads four bytes as a big-endian word. The unsigned casts come before the shifts, so a first
// byte of 0x80 or more does not shift into the sign bit of an int. Bytes 60 0D F0 0D give
// 0x600DF00D.
unsigned int u32At(const unsigned char* p, int at) {
  return (unsigned(p[at]) << 24) | (unsigned(p[at + 1]) << 16) | (unsigned(p[at + 2]) << 8) | p[at + 3];
}

// Builds one expected dump line: four blanks, the label padded to 20 columns, one blank, the
// value. "Type" gets 16 blanks of padding, and a label of 20 or more characters gets none but
// keeps the separating blank.
std::string dumpLine(const std::string& label, const std::string& value) {
  std::string l = "    " + label;
  if (label.size() < 20) l.append(20 - label.size(), ' ');
  return l + " " + value + "\n";
}

// The PDU's bytes in an exact-size heap buffer, as a datagram would bring them.
std::unique_ptr<unsigned char[]> received(const DtPdu& pdu, int n) {
  // A length of 0 still allocates one byte, while the copy below then moves nothing.
  std::unique_ptr<unsigned char[]> raw(new unsigned char[n > 0 ? n : 1]);
  // The copy stops at the PDU's own length. For a larger n the tail of the buffer stays
  // uninitialized, so callers pass at most pdu.length().
  std::memcpy(raw.get(), pdu.packet(), static_cast<size_t>(n < pdu.length() ? n : pdu.length()));
  return raw;
}

// One PDU form with its expected layout. The tests walk the same rows, so a new form needs its
// offsets here and a branch in ShortPdusStayWithinTheirBytes.
struct FormCase {
  const char* name;
  // Returns a plain new object; the caller owns it and wraps it in a unique_ptr.
  std::function<DtVistrelDrawControlPdu*()> make;
  int length;
  // True where the word at 32 is 0x600DF00D and a 16-bit version follows at 36. Those fields move
  // the object id from 32 to 40.
  bool marker;
  int family;
  // The type a default-constructed PDU carries before setType: 2489 for commands, 0 for layers.
  unsigned int type;
  int objectIdAt, typeAt, fieldAt;  // fieldAt: layer id or name length
};

const FormCase kForms[] = {
    {"DtVdcCommandPdu", [] { return new DtVdcCommandPdu; }, 52, true, 2510, 2489, 40, 44, 48},
    {"DtVdcCommandPduV0", [] { return new DtVdcCommandPduV0; }, 56, false, 2510, 2489, 32, 36, 44},
    {"DtVdcLayerPdu", [] { return new DtVdcLayerPdu; }, 52, true, 2590, 0, 40, 44, 48},
    {"DtVdcLayerPduV0", [] { return new DtVdcLayerPduV0; }, 56, false, 2590, 0, 32, 36, 44},
};

}  // namespace

TEST(CommandLayerForms, NewPduLayout) {
  for (const FormCase& c : kForms) {
    std::unique_ptr<DtVistrelDrawControlPdu> pdu(c.make());
    const unsigned char* p = pdu->packet();
    EXPECT_EQ(pdu->length(), c.length) << c.name;
    EXPECT_EQ(pdu->pduLength(), static_cast<unsigned>(c.length)) << c.name;
    EXPECT_EQ(p[2], 202) << c.name;
    EXPECT_EQ(static_cast<int>(pdu->viewerCommand()), c.family) << c.name;
    // One comparison serves both kinds of form. Without the marker, offset 32 is the object id,
    // which is still 0 here, so the check has to come before setObjectId below.
    EXPECT_EQ(u32At(p, 32) == 0x600DF00Du, c.marker) << c.name;
    EXPECT_EQ(pdu->paramVersion(), c.marker ? 1 : 0) << c.name;
    if (c.marker) {
      // Byte 37 is the low byte of the big-endian version at 36.
      EXPECT_EQ(p[37], 1) << c.name;
    }
    EXPECT_EQ(u32At(p, c.typeAt), c.type) << c.name;
    EXPECT_EQ(static_cast<unsigned int>(pdu->type()), c.type) << c.name;
    EXPECT_EQ(static_cast<unsigned int>(pdu->objectId()), 0u) << c.name;
    // Four different byte values expose a wrong byte order as well as a wrong offset. The packet
    // pointer is fetched again after the write instead of relying on p.
    pdu->setObjectId(0x0A0B0C0Du);
    EXPECT_EQ(u32At(pdu->packet(), c.objectIdAt), 0x0A0B0C0Du) << c.name;
    // 2513 differs from both default types, so the check cannot pass on a value the constructor
    // left behind.
    pdu->setType(2513u);
    EXPECT_EQ(u32At(pdu->packet(), c.typeAt), 2513u) << c.name;
  }
}

// A command built on a holder reads type 0, where the default constructor gives 2489. The version
// and the family are still written, as the last two checks show.
TEST(CommandLayerForms, HolderLeavesTheTypeUnwritten) {
  DtBufferPlaceHolder holder;
  DtVdcCommandPdu cur(&holder);
  DtVdcCommandPduV0 v0(&holder);
  EXPECT_EQ(static_cast<unsigned int>(cur.type()), 0u);
  EXPECT_EQ(static_cast<unsigned int>(v0.type()), 0u);
  EXPECT_EQ(cur.paramVersion(), 1);
  EXPECT_EQ(static_cast<int>(v0.viewerCommand()), 2510);
}

TEST(CommandLayerForms, LayerIdOffsets) {
  for (const FormCase& c : kForms) {
    if (c.family != 2510) continue;
    std::unique_ptr<DtVistrelDrawControlPdu> pdu(c.make());
    // setLayerId is reached through the command base class, hence the cast; the assertion stops
    // the test before a null pointer is used.
    auto* cmd = dynamic_cast<DtVdcCommandPduBase*>(pdu.get());
    ASSERT_NE(cmd, nullptr);
    cmd->setLayerId(0x01020304u);
    EXPECT_EQ(u32At(cmd->packet(), c.fieldAt), 0x01020304u) << c.name;
    EXPECT_EQ(static_cast<unsigned int>(cmd->layerId()), 0x01020304u) << c.name;
    // The layer id has a fixed place inside the PDU, so writing it must not change the length.
    EXPECT_EQ(cmd->length(), c.length);
  }
}

TEST(CommandLayerForms, LayerNameEndsThePdu) {
  for (const FormCase& c : kForms) {
    if (c.family != 2590) continue;
    std::unique_ptr<DtVistrelDrawControlPdu> pdu(c.make());
    auto* layer = dynamic_cast<DtVdcLayerPduBase*>(pdu.get());
    ASSERT_NE(layer, nullptr);
    // The name follows its length word directly in the marked form, 48 + 4 = 52, and eight bytes
    // later in version 0, 44 + 4 + 8 = 56. Both equal the length of a new layer PDU.
    int nameAt = c.fieldAt + 4 + (c.marker ? 0 : 8);
    layer->setName("roads");
    // No terminator is counted: "roads" makes the marked form 52 + 5 = 57 bytes long. The length
    // field in the PDU has to follow the buffer length.
    EXPECT_EQ(layer->length(), nameAt + 5) << c.name;
    EXPECT_EQ(layer->pduLength(), static_cast<unsigned>(nameAt + 5)) << c.name;
    EXPECT_EQ(u32At(layer->packet(), c.fieldAt), 5u) << c.name;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(layer->packet()) + nameAt, 5), "roads");
    EXPECT_STREQ(layer->name().c_str(), "roads");
    // A shorter name shrinks the PDU again, so nothing of "roads" is left behind its end.
    layer->setName("ab");
    EXPECT_EQ(layer->length(), nameAt + 2) << c.name;
    EXPECT_STREQ(layer->name().c_str(), "ab");
    // An empty name sets the length word to 0 but leaves the PDU two bytes longer than its fixed
    // part. name() must therefore go by the length word and not by the bytes that follow.
    layer->setName("");
    EXPECT_EQ(layer->length(), nameAt + 2) << c.name;
    EXPECT_EQ(u32At(layer->packet(), c.fieldAt), 0u) << c.name;
    EXPECT_STREQ(layer->name().c_str(), "");
  }
}

// The layout follows the parameter version in the bytes, not the class.
TEST(CommandLayerForms, LayoutFollowsTheBytes) {
  DtVdcCommandPdu cur;
  cur.setNetField<DtNetU16>(36, static_cast<unsigned short>(2));  // version 2: version-0 layout
  EXPECT_EQ(cur.paramVersion(), 2);
  // With version 2 the layer id lands at 44, although the same class writes it at 48 when the
  // version is 1.
  cur.setLayerId(77u);
  EXPECT_EQ(u32At(cur.packet(), 44), 77u);
  DtVdcLayerPduV0 v0;
  // The reverse case: version 1 in a version-0 object moves the name length to 48 and the name to
  // 52, so one letter ends the PDU at 53, below its initial 56.
  v0.setParamVersion(1);
  v0.setName("x");
  EXPECT_EQ(u32At(v0.packet(), 48), 1u);
  EXPECT_EQ(v0.length(), 53);
}

// ------------------------------------------------------------------- dumps

TEST(CommandLayerDump, LayerIdOnlyForLayerCommands) {
  for (unsigned int type : {2489u, 2511u, 2514u, 2515u, 2518u}) {
    DtVdcCommandPdu pdu;
    pdu.setObjectId(3u);
    // For 2489 the type is left as constructed, so that round checks the dump of the default.
    if (type != 2489u) pdu.setType(type);
    // The layer id is set for each type, so a missing line in the dump is due to the type and not
    // to a zero id.
    pdu.setLayerId(12u);
    DumpCapture cap;
    pdu.printData();
    // The IgnoreFlags value matches the word at offset 32 printed low byte first: the marker
    // 0x600DF00D comes out as 0d f0 0d 60.
    std::string expected = dumpLine("ViewerId", "0:0:0") + dumpLine("SenderId", "0:0:0") +
                           dumpLine("Command", "VdcCommand (2510)") + dumpLine("IgnoreFlags", "0d f0 0d 60") +
                           dumpLine("ObjectId", "3") +
                           dumpLine("Type", std::string(DtVistrelDrawControlPdu::typeString(type)) + " (" +
                                                std::to_string(type) + ")") +
                           dumpLine("Param Version", "1");
    // Of the types tried here, 2514 and 2515 add the layer line, and it comes last.
    if (type == 2514u || type == 2515u) expected += dumpLine("LayerId:", "12");
    EXPECT_EQ(cap.text(), expected) << type;
  }
}

TEST(CommandLayerDump, NewCommandShowsUndefinedType) {
  DtVdcCommandPduV0 pdu;
  DumpCapture cap;
  pdu.printData();
  EXPECT_NE(cap.text().find(dumpLine("Type", "VdcUndefined (2489)")), std::string::npos);
  EXPECT_EQ(cap.text().find("Param Version"), std::string::npos);
}

TEST(CommandLayerDump, LayerName) {
  DtVdcLayerPduV0 pdu;
  // In version 0 the object id sits at 32, so this 4 also turns up in the IgnoreFlags line as 04
  // 00 00 00.
  pdu.setObjectId(4u);
  pdu.setType(2590u);
  pdu.setName("terrain");
  DumpCapture cap;
  pdu.printData();
  EXPECT_EQ(cap.text(), dumpLine("ViewerId", "0:0:0") + dumpLine("SenderId", "0:0:0") +
                            dumpLine("Command", "VdcLayer (2590)") + dumpLine("IgnoreFlags", "04 00 00 00") +
                            dumpLine("ObjectId", "4") + dumpLine("Type", "VdcLayer (2590)") +
                            dumpLine("Name:", "terrain"));
}

// -------------------------------------------------------------- text forms

TEST(CommandText, FieldsByType) {
  // Text is the object id and the type, followed by the layer id for 2514 and 2515.
  struct Case {
    unsigned int type;
    const char* text;
  };
  const Case cases[] = {{2514, "7 2514 3"}, {2515, "7 2515 3"}, {2511, "7 2511"},
                        {2518, "7 2518"},   {2489, "7 2489"}};
  for (const Case& c : cases) {
    DtVdcCommandPdu pdu;
    pdu.setObjectId(7u);
    pdu.setType(c.type);
    pdu.setLayerId(3u);
    EXPECT_STREQ(pdu.string(), c.text);
    // The text written by the current form is read into a version-0 object, which shows that it
    // does not depend on the layout.
    DtVdcCommandPduV0 back;
    // 99 is planted first so that an untouched layer id can be told from one read out of the text,
    // which would be 3.
    back.setLayerId(99u);
    back.setFromString(c.text);
    EXPECT_EQ(static_cast<unsigned int>(back.objectId()), 7u);
    EXPECT_EQ(static_cast<unsigned int>(back.type()), c.type);
    EXPECT_EQ(static_cast<unsigned int>(back.layerId()), (c.type == 2514 || c.type == 2515) ? 3u : 99u) << c.text;
  }
}

TEST(CommandText, ReadingKeepsWhatTheTextLacks) {
  DtVdcCommandPdu pdu;
  pdu.setLayerId(5u);
  pdu.setFromString("7 2511 3");  // not a layer command: the third number is ignored
  EXPECT_EQ(static_cast<unsigned int>(pdu.layerId()), 5u);
  // Fields are taken as far as the text goes: the object id and the type are replaced and the
  // layer id stays 5.
  pdu.setFromString("8 2514");  // no layer number
  EXPECT_EQ(static_cast<unsigned int>(pdu.objectId()), 8u);
  EXPECT_EQ(static_cast<unsigned int>(pdu.type()), 2514u);
  EXPECT_EQ(static_cast<unsigned int>(pdu.layerId()), 5u);
  // Neither an empty nor a null text may reset a field, so the values from "8 2514" must survive
  // both calls.
  pdu.setFromString("");
  EXPECT_EQ(static_cast<unsigned int>(pdu.objectId()), 8u);
  pdu.setFromString(nullptr);
  EXPECT_EQ(static_cast<unsigned int>(pdu.type()), 2514u);
}

TEST(LayerText, RoundTrip) {
  DtVdcLayerPdu pdu;
  pdu.setObjectId(12u);
  pdu.setName("roads");
  // The same name gives 52 + 5 = 57 here and 56 + 5 = 61 in the version-0 object below. The layer
  // text holds no type.
  EXPECT_EQ(pdu.length(), 57);
  EXPECT_STREQ(pdu.string(), "12 roads");
  DtVdcLayerPduV0 back;
  back.setFromString(pdu.string());
  EXPECT_EQ(static_cast<unsigned int>(back.objectId()), 12u);
  EXPECT_STREQ(back.name().c_str(), "roads");
  EXPECT_EQ(back.length(), 61);
}

TEST(LayerText, NameWithABlankGivesItsFirstWord) {
  DtVdcLayerPdu pdu;
  pdu.setObjectId(1u);
  pdu.setName("two words");
  EXPECT_STREQ(pdu.string(), "1 two words");
  DtVdcLayerPdu back;
  // Reading takes the name as one blank-delimited word, so text that string() wrote does not
  // restore such a name in full.
  back.setFromString(pdu.string());
  EXPECT_STREQ(back.name().c_str(), "two");
}

TEST(LayerText, EmptyAndMissingNames) {
  DtVdcLayerPdu pdu;
  pdu.setObjectId(3u);
  // The separating blank is written even when there is no name after it.
  EXPECT_STREQ(pdu.string(), "3 ");
  pdu.setName("keep");
  pdu.setFromString("4");  // no name word: the name stays
  EXPECT_EQ(static_cast<unsigned int>(pdu.objectId()), 4u);
  EXPECT_STREQ(pdu.name().c_str(), "keep");
}

TEST(LayerText, LongNamesAreNeitherCutNorOverflowing) {
  // 3000 characters is meant to outgrow a small fixed buffer in both directions, writing the text
  // and reading it back.
  std::string longName(3000, 'n');
  DtVdcLayerPdu pdu;
  pdu.setObjectId(9u);
  pdu.setName(longName.c_str());
  std::string text = pdu.string();
  EXPECT_EQ(text, "9 " + longName);
  DtVdcLayerPdu back;
  back.setFromString(text.c_str());
  EXPECT_EQ(back.name().str(), longName);
  EXPECT_EQ(back.length(), 52 + 3000);
}

TEST(DrawText, StringStaysValidUntilTheNextCall) {
  DtVdcCommandPdu pdu;
  pdu.setType(2511u);
  const char* first = pdu.string();
  // The content is copied before string() runs again, because the first pointer may be used only
  // up to that call.
  std::string copy = first;
  EXPECT_EQ(std::string(pdu.string()), copy);
}

// --------------------------------------------------------------- factories

TEST(DrawFactories, CurrentFormByDrawType) {
  // Rows with family 0 expect no PDU, and their last two columns are not looked at. Note that
  // 2510, the command family itself, is not a draw type, whereas 2590 is both family and type.
  struct Case {
    int type;
    int family;  // 0: null
    unsigned int typeWritten;
    int length;
  };
  const Case cases[] = {
      {2511, 2510, 2511, 52}, {2512, 2510, 2512, 52}, {2513, 2510, 2513, 52}, {2514, 2510, 2514, 52},
      {2515, 2510, 2515, 52}, {2590, 2590, 2590, 52}, {2516, 0, 0, 0},        {2517, 0, 0, 0},
      {2518, 0, 0, 0},        {2519, 0, 0, 0},        {2510, 0, 0, 0},        {2489, 0, 0, 0},
      {2500, 0, 0, 0},        {2554, 0, 0, 0},        {2591, 0, 0, 0},        {0, 0, 0, 0},
      {2580, 0, 0, 0},        {2520, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // The caller owns the result. The factory answers null for a type it has no class for, so the
    // pointer must be tested before use.
    std::unique_ptr<DtVistrelDrawControlPdu> pdu(DtNewDrawControlPdu(static_cast<DtViewerCommand>(c.type)));
    if (!c.family) {
      EXPECT_EQ(pdu, nullptr) << c.type;
      continue;
    }
    ASSERT_NE(pdu, nullptr) << c.type;
    EXPECT_EQ(static_cast<int>(pdu->viewerCommand()), c.family) << c.type;
    // The factory writes the requested type, where the constructors alone would leave 2489 or 0.
    EXPECT_EQ(static_cast<unsigned int>(pdu->type()), c.typeWritten) << c.type;
    EXPECT_EQ(pdu->paramVersion(), 1) << c.type;
    EXPECT_EQ(pdu->length(), c.length) << c.type;
    if (c.family == 2510) {
      // The family number is the same in both forms, so the cast is what tells the current class
      // from the version-0 one.
      EXPECT_NE(dynamic_cast<DtVdcCommandPdu*>(pdu.get()), nullptr) << c.type;
    }
    if (c.family == 2590) {
      EXPECT_NE(dynamic_cast<DtVdcLayerPdu*>(pdu.get()), nullptr) << c.type;
    }
  }
}

TEST(DrawFactories, VersionZeroFormByDrawType) {
  struct Case {
    int type;
    int family;
  };
  // Besides the known types, the rows try the numbers next to them, such as 2516 and 2591, and
  // values far outside, such as 0 and -5.
  const Case cases[] = {{2511, 2510}, {2512, 2510}, {2513, 2510}, {2514, 2510}, {2515, 2510}, {2590, 2590},
                        {2510, 0},    {2509, 0},    {2591, 0},    {2516, 0},    {2519, 0},    {2555, 0},
                        {2489, 0},    {0, 0},       {-5, 0},      {2554, 0}};
  for (const Case& c : cases) {
    std::unique_ptr<DtVistrelDrawControlPdu> pdu(DtNewDrawControlPduV0(static_cast<DtViewerCommand>(c.type)));
    if (!c.family) {
      EXPECT_EQ(pdu, nullptr) << c.type;
      continue;
    }
    ASSERT_NE(pdu, nullptr) << c.type;
    EXPECT_EQ(static_cast<int>(pdu->viewerCommand()), c.family) << c.type;
    EXPECT_EQ(pdu->paramVersion(), 0) << c.type;
    EXPECT_EQ(pdu->length(), 56) << c.type;
    // Read from the raw bytes, since offset 36 holds the type only in the version-0 layout.
    EXPECT_EQ(u32At(pdu->packet(), 36), static_cast<unsigned int>(c.type)) << c.type;
    if (c.family == 2510) {
      EXPECT_NE(dynamic_cast<DtVdcCommandPduV0*>(pdu.get()), nullptr) << c.type;
    }
    if (c.family == 2590) {
      EXPECT_NE(dynamic_cast<DtVdcLayerPduV0*>(pdu.get()), nullptr) << c.type;
    }
  }
}

// ------------------------------------------------------------ received bytes

TEST(ReceivedDraw, FullPdusDecode) {
  DtVdcLayerPdu layer;
  layer.setObjectId(21u);
  layer.setType(2590u);
  layer.setName("grid");
  // The buffer and the holder are declared before the PDU, so they are destroyed after it.
  auto raw = received(layer, layer.length());
  DtBufferPlaceHolder holder(raw.get(), layer.length());
  DtVdcLayerPdu got(reinterpret_cast<const DtNetViewControlPdu*>(raw.get()), &holder, nullptr);
  EXPECT_EQ(got.length(), 56);
  EXPECT_EQ(static_cast<unsigned int>(got.objectId()), 21u);
  EXPECT_STREQ(got.name().c_str(), "grid");

  DtVdcCommandPduV0 cmd;
  cmd.setObjectId(5u);
  cmd.setType(2514u);
  cmd.setLayerId(6u);
  cmd.setViewerCommand(DtVdcLayer);  // the constructor writes the family back
  auto raw2 = received(cmd, cmd.length());
  DtBufferPlaceHolder holder2(raw2.get(), cmd.length());
  DtVdcCommandPduV0 got2(reinterpret_cast<const DtNetViewControlPdu*>(raw2.get()), &holder2, nullptr);
  EXPECT_EQ(static_cast<int>(got2.viewerCommand()), 2510);
  // The type 2514 makes the layer id part of the text, so this one string checks the three fields.
  EXPECT_STREQ(got2.string(), "5 2514 6");
}

// Every cut of every form decodes, dumps and prints within its own bytes.
TEST(ReceivedDraw, ShortPdusStayWithinTheirBytes) {
  for (const FormCase& c : kForms) {
    std::unique_ptr<DtVistrelDrawControlPdu> full(c.make());
    full->setObjectId(0x01020304u);
    // 2514 is a layer command, so the dump and the text of the command forms also go for the layer
    // id in PDUs too short to hold it.
    full->setType(2514u);
    if (auto* l = dynamic_cast<DtVdcLayerPduBase*>(full.get())) l->setName("abcdefgh");
    if (auto* k = dynamic_cast<DtVdcCommandPduBase*>(full.get())) k->setLayerId(3u);
    // Runs from no bytes at all to the full PDU, both ends included.
    for (int n = 0; n <= full->length(); ++n) {
      auto raw = received(*full, n);
      DtBufferPlaceHolder holder(raw.get(), n);
      const DtNetViewControlPdu* bytes = reinterpret_cast<const DtNetViewControlPdu*>(raw.get());
      std::unique_ptr<DtVistrelDrawControlPdu> pdu;
      // The table's factories build new PDUs only, so the receiving constructor is picked by name.
      // The assertion below catches a row that has no branch here.
      std::string name = c.name;
      if (name == "DtVdcCommandPdu") pdu.reset(new DtVdcCommandPdu(bytes, &holder, nullptr));
      if (name == "DtVdcCommandPduV0") pdu.reset(new DtVdcCommandPduV0(bytes, &holder, nullptr));
      if (name == "DtVdcLayerPdu") pdu.reset(new DtVdcLayerPdu(bytes, &holder, nullptr));
      if (name == "DtVdcLayerPduV0") pdu.reset(new DtVdcLayerPduV0(bytes, &holder, nullptr));
      ASSERT_NE(pdu, nullptr);
      // The length is what arrived, whatever the length field in the bytes says.
      EXPECT_EQ(pdu->length(), n);
      {
        DumpCapture cap;
        pdu->printData();
      }
      std::string text = pdu->string();
      // From 28 bytes on there is room for the command and the constructor's family shows; in a
      // shorter PDU the command reads as 0.
      if (n < 28) {
        EXPECT_EQ(static_cast<int>(pdu->viewerCommand()), 0) << c.name << " " << n;
      }
      if (n >= 28) {
        EXPECT_EQ(static_cast<int>(pdu->viewerCommand()), c.family) << c.name << " " << n;
      }
      unsigned int idAt = c.objectIdAt;
      // The version ends at byte 38. A marked PDU of 36 or 37 bytes therefore reads its object id
      // from 32, while one of 38 to 43 bytes looks at 40 and finds too little there.
      if (c.marker && n < 38) idAt = 32;  // without the version the version-0 layout applies
      if (n < static_cast<int>(idAt) + 4) {
        EXPECT_EQ(static_cast<unsigned int>(pdu->objectId()), 0u) << n;
      }
      if (auto* l = dynamic_cast<DtVdcLayerPduBase*>(pdu.get())) {
        // The length field says 8, but only the bytes that arrived are read.
        int nameAt = c.fieldAt + 4 + (c.marker ? 0 : 8);
        // With 55 bytes of the marked form, 55 - 52 = 3 name bytes arrived and the name reads
        // "abc". Cuts before the name give 0 instead of a negative count.
        int have = n - nameAt < 0 ? 0 : n - nameAt;
        if (n >= 38 || !c.marker) {
          EXPECT_EQ(l->name().str(), std::string("abcdefgh").substr(0, have)) << n;
        }
      }
    }
  }
}

TEST(ReceivedDraw, LayerNameLengthBeyondTheBytes) {
  // A name length of 0xFFFFFFFF with three name bytes behind it.
  DtVdcLayerPdu layer;
  layer.setName("xyz");
  // Written after setName, which stores the true length itself. The PDU stays 55 bytes long, so
  // only the three bytes from 52 on can be read.
  layer.setNetField<DtNetU32>(48, 0xFFFFFFFFu);
  auto raw = received(layer, layer.length());
  DtBufferPlaceHolder holder(raw.get(), layer.length());
  DtVdcLayerPdu got(reinterpret_cast<const DtNetViewControlPdu*>(raw.get()), &holder, nullptr);
  EXPECT_STREQ(got.name().c_str(), "xyz");
  EXPECT_STREQ(got.string(), "0 xyz");
  DumpCapture cap;
  got.printData();
  EXPECT_NE(cap.text().find(dumpLine("Name:", "xyz")), std::string::npos);
}

TEST(ReceivedDraw, LayerCutBeforeItsName) {
  DtVdcLayerPdu layer;
  layer.setName("q");
  // Forty bytes include the version but end before the object id, the type and the name length.
  auto raw = received(layer, 40);
  DtBufferPlaceHolder holder(raw.get(), 40);
  DtVdcLayerPdu got(reinterpret_cast<const DtNetViewControlPdu*>(raw.get()), &holder, nullptr);
  EXPECT_EQ(got.paramVersion(), 1);
  EXPECT_STREQ(got.name().c_str(), "");
  got.setName("renamed");  // a write grows the PDU to hold the name
  // The fixed part is filled up as well: 52 + 7 = 59.
  EXPECT_EQ(got.length(), 59);
  EXPECT_STREQ(got.name().c_str(), "renamed");
}

TEST(DrawCopy, CopiesTheBytes) {
  DtVdcLayerPdu a;
  a.setName("copy");
  DtVdcLayerPdu b(a);
  // The original is changed after the copy, so a buffer shared by the two would show in b.
  a.setName("changed");
  EXPECT_STREQ(b.name().c_str(), "copy");
  // The assigned name is longer than the one it replaces, so b has to take over the new length
  // too.
  b = a;
  EXPECT_STREQ(b.name().c_str(), "changed");
}
