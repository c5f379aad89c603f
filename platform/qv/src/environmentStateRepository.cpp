/*
 * Prints environment objects as labelled text, driven by per-class tables instead of per-class
 * print code. Each fieldTable() lists labels and value types, and printData() walks the table from
 * fields(), using the row number as the index of the stored value. Row order is therefore part of
 * the data layout, not just the print order.
 */
#include <cstdio>
#include <qv/dump.h>
#include <qv/environmentStateRepository.h>

// The common values come first, then one line per table row. Row i both names the value and
// selects it, so the type in the row decides how slot i is read. A type without a case here prints
// nothing.
void DtEnvironmentStateRepository::printData() const {
  DtDumpString("Object ID", id_.string());
  DtDumpString("Location", DtVectorText(location_.x(), location_.y(), location_.z()));
  DtDumpFloat("Radius", radius_);
  for (int i = 0; i < numFields(); ++i) {
    const Field& f = fields()[static_cast<size_t>(i)];
    switch (f.type) {
      case DtEnvFloat: DtDumpFloat(f.label, floatAt(i)); break;
      case DtEnvInt: DtDumpInteger(f.label, intAt(i)); break;
      // Colours are dumped as the raw bits of the slot in hex, with no numeric conversion.
      case DtEnvColor: DtDumpHexWord(f.label, fieldBits(i)); break;
    }
  }
}

const std::vector<DtEnvironmentStateRepository::Field>& DtTroposphereLayerStateRepository::fieldTable() {
  // Built on the first call and kept until exit, so the returned reference stays valid.
  // Precipitation Type is row 7 and the one integer here; inserting a row above it would shift the
  // slots of all rows after it.
  static const std::vector<Field> f = {
      {"Bottom Altitude", DtEnvFloat}, {"Top Altitude", DtEnvFloat},   {"Temperature", DtEnvFloat},
      {"Pressure", DtEnvFloat},        {"Humidity", DtEnvFloat},       {"Visibility", DtEnvFloat},
      {"Cloud Coverage", DtEnvFloat},  {"Precipitation Type", DtEnvInt}, {"Precipitation Rate", DtEnvFloat}};
  return f;
}

const std::vector<DtEnvironmentStateRepository::Field>& DtSubsurfaceLayerStateRepository::fieldTable() {
  // Depths run from top to bottom here, while the layers with altitudes list the bottom first.
  static const std::vector<Field> f = {{"Top Depth", DtEnvFloat},     {"Bottom Depth", DtEnvFloat},
                                       {"Temperature", DtEnvFloat},   {"Salinity", DtEnvFloat},
                                       {"Sound Speed", DtEnvFloat},   {"Current Speed", DtEnvFloat},
                                       {"Current Direction", DtEnvFloat}};
  return f;
}

const std::vector<DtEnvironmentStateRepository::Field>& DtWaterSurfaceStateRepository::fieldTable() {
  // Sea State in row 0 is the one integer; the other rows are floats.
  static const std::vector<Field> f = {{"Sea State", DtEnvInt},         {"Wave Height", DtEnvFloat},
                                       {"Wave Period", DtEnvFloat},     {"Wave Direction", DtEnvFloat},
                                       {"Water Temperature", DtEnvFloat}, {"Current Speed", DtEnvFloat},
                                       {"Current Direction", DtEnvFloat}};
  return f;
}

const std::vector<DtEnvironmentStateRepository::Field>& DtLandSurfaceStateRepository::fieldTable() {
  // Three types mix here: row 0 is an integer, rows 1 to 3 are floats and row 4 is a colour, which
  // printData() shows in hex.
  static const std::vector<Field> f = {{"Surface Condition", DtEnvInt},
                                       {"Surface Temperature", DtEnvFloat},
                                       {"Soil Moisture", DtEnvFloat},
                                       {"Snow Depth", DtEnvFloat},
                                       {"Color", DtEnvColor}};
  return f;
}

const std::vector<DtEnvironmentStateRepository::Field>& DtWindCorridorStateRepository::fieldTable() {
  static const std::vector<Field> f = {{"Bottom Altitude", DtEnvFloat}, {"Top Altitude", DtEnvFloat},
                                       {"Wind Speed", DtEnvFloat},      {"Wind Direction", DtEnvFloat},
                                       {"Gust Speed", DtEnvFloat},      {"Vertical Speed", DtEnvFloat}};
  return f;
}

const std::vector<DtEnvironmentStateRepository::Field>& DtTurbulenceLayerStateRepository::fieldTable() {
  // Rows 2 and 3 are integers between float rows, so a swap with a neighbour would change how the
  // bits are read.
  static const std::vector<Field> f = {{"Bottom Altitude", DtEnvFloat},
                                       {"Top Altitude", DtEnvFloat},
                                       {"Intensity", DtEnvInt},
                                       {"Turbulence Type", DtEnvInt},
                                       {"Eddy Dissipation", DtEnvFloat}};
  return f;
}
