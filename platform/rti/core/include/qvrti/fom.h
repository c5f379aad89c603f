// The federation object model as the stand-in RTI holds it: what the FOM
// readers produce, what merging module texts builds, and what hub and
// federates number their handles from (the same texts in the same order give
// the same handles everywhere).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace qvrti {

// Which API flavour reads a FOM: decides the root class names it expects,
// the MOM classes added, and the exception a facade turns a FomError into.
enum class FomFlavour { Hla13, Ieee1516_2000, Ieee1516_2010, Ieee1516_2025 };

struct FomAttribute {
  std::string name;
  std::string dataType;        // empty when the file gives none (FED files)
  std::string transportation;  // "HLAreliable" / "HLAbestEffort" (FED: reliable / best_effort)
  std::string order;           // "TimeStamp" / "Receive"
  std::vector<std::string> dimensions;  // 1516 DDM dimensions this attribute may be updated in
  std::string routingSpace;             // HLA 1.3: the routing space named in the FED file, if any
};

struct FomParameter {
  std::string name;
  std::string dataType;
};

struct FomObjectClass {
  std::string name;  // simple name ("BaseEntity"), never qualified
  std::vector<FomAttribute> attributes;  // declared here; inherited ones live on the ancestors
  std::vector<FomObjectClass> children;
  int line = 0;  // where the file declares it (for errors)
};

struct FomInteractionClass {
  std::string name;
  std::string transportation;
  std::string order;
  std::vector<std::string> dimensions;
  std::string routingSpace;  // HLA 1.3
  std::vector<FomParameter> parameters;  // declared here
  std::vector<FomInteractionClass> children;
  int line = 0;
};

// A 1516 dimension. upperBound is the dimension's normalized range
// [0, upperBound); 0 means the file gave none (the RTI's default applies).
struct FomDimension {
  std::string name;
  std::uint64_t upperBound = 0;
  std::string dataType;
  std::string normalization;
};

// An HLA 1.3 routing space and its dimensions, in file order.
struct FomRoutingSpace {
  std::string name;
  std::vector<std::string> dimensions;
};

// One module (one file), or the merge of several. The roots keep the names the
// file gives ("HLAobjectRoot" / "ObjectRoot", "HLAinteractionRoot" / "InteractionRoot").
struct FomModule {
  std::string source;  // file name or text label, for errors
  FomObjectClass objectRoot;
  FomInteractionClass interactionRoot;
  std::vector<FomDimension> dimensions;
  std::vector<FomRoutingSpace> routingSpaces;
};

// An unreadable, malformed or conflicting FOM: names the file and the line
// (0 when no line applies, e.g. a file that cannot be opened).
class FomError : public std::runtime_error {
public:
  FomError(const std::string& file, int line, const std::string& what);
  const std::string& file() const { return file_; }
  int line() const { return line_; }

private:
  std::string file_;
  int line_;
};

// Reads a FED file (HLA 1.3), an IEEE 1516-2000 OMT file, or a 1516-2010/2025
// module, by content (not by file name). Every flavour accepts the 1516-2000
// form; only Hla13 accepts FED files, unless anyForm (the modules of a
// federation that federates of several flavours share). Throws FomError.
FomModule readFomText(const std::string& text, const std::string& source, FomFlavour flavour, bool anyForm = false);
FomModule readFomFile(const std::string& path, FomFlavour flavour);

// Merges add into into, by class and dimension name; an identical definition
// is accepted, a conflicting one (other attributes, parameters, bounds)
// throws FomError naming add's source.
void mergeFom(FomModule& into, const FomModule& add);

// Adds the MOM classes the flavour's RTI always has, when the model lacks them.
void addMomClasses(FomModule& model, FomFlavour flavour);

// Finds a FOM file by name: the name itself when it has a directory part or
// exists in the working directory, then each directory of the path variable
// QV_FOM_PATH (colon separated), then the installed FOM directory. Returns the
// name unchanged when none has it (the reader then reports it).
std::string findFomFile(const std::string& name);

}  // namespace qvrti
