// The toolkit's own reading of FOM and FED files: only the class trees with
// their attribute and parameter names, which the RTI's interface cannot
// list. Handles come from the RTI.
#pragma once
#include <string>
#include <vector>

struct DtFomClassNode {
  std::string name;
  std::vector<std::string> members;  // attributes or parameters declared here
  std::vector<DtFomClassNode> children;
};

struct DtFomFileModel {
  DtFomClassNode objectRoot;
  DtFomClassNode interactionRoot;
  bool hasObjects = false;
  bool hasInteractions = false;
};

// Reads one FED file (HLA 1.3) or OMT / FOM module (XML), chosen by content,
// and merges its classes into model by name. False with a reason when the
// file cannot be read or is not one of these forms.
bool DtReadFomFile(const std::string& path, DtFomFileModel& model, std::string& error);
bool DtReadFomText(const std::string& text, const std::string& source, DtFomFileModel& model, std::string& error);

// The file the name stands for: the name itself when it has a directory part
// or exists in the working directory, then each directory of QV_FOM_PATH
// (colon separated), then the FOM directory where it is installed relative
// to the program, then the configured installed FOM directory. The name
// unchanged when none has it.
std::string DtFindFomFile(const std::string& name);
