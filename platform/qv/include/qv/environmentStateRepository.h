// The state of environment objects: troposphere layers, subsurface layers,
// water surfaces, land surfaces, wind corridors and turbulence layers. Each
// has an identifier, an area (a centre and a radius) and numbered 32-bit
// fields of its own, so that a binding can carry them all alike.
#pragma once
#include <cstring>
#include <qv/entityStateRepository.h>
#include <string>
#include <vector>

// The kinds of environment object (also their order in the dumps).
enum DtEnvironmentObjectKind : int {
  DtEnvTroposphereLayer = 1,
  DtEnvSubsurfaceLayer = 2,
  DtEnvWaterSurface = 3,
  DtEnvLandSurface = 4,
  DtEnvWindCorridor = 5,
  DtEnvTurbulenceLayer = 6
};

class DtEnvironmentStateRepository : public DtStateRepository {
public:
  // How a field is written and printed.
  enum FieldType { DtEnvFloat, DtEnvInt, DtEnvColor };
  struct Field {
    const char* label;
    FieldType type;
  };

  ~DtEnvironmentStateRepository() override {}
  void printData() const override;

  DtEnvironmentObjectKind objectKind() const { return kind_; }
  // The object others know it by.
  const DtEntityIdentifier& objectId() const { return id_; }
  void setObjectId(const DtEntityIdentifier& v) { id_ = v; }
  // Geocentric centre of the area, metres, and its radius, metres.
  const DtVector64& location() const { return location_; }
  void setLocation(const DtVector64& v) { location_ = v; }
  float radius() const { return radius_; }
  void setRadius(float v) { radius_ = v; }

  // The fields of the class, in their order.
  const std::vector<Field>& fields() const { return *fields_; }
  int numFields() const { return static_cast<int>(fields_->size()); }
  // A field's 32 bits as they travel; 0 outside the fields (a write there is
  // ignored).
  unsigned int fieldBits(int index) const {
    return index >= 0 && index < numFields() ? words_[static_cast<size_t>(index)] : 0u;
  }
  void setFieldBits(int index, unsigned int bits) {
    if (index >= 0 && index < numFields()) words_[static_cast<size_t>(index)] = bits;
  }

  bool operator==(const DtEnvironmentStateRepository& o) const {
    return kind_ == o.kind_ && id_ == o.id_ && location_ == o.location_ && radius_ == o.radius_ &&
           words_ == o.words_;
  }
  bool operator!=(const DtEnvironmentStateRepository& o) const { return !(*this == o); }

protected:
  DtEnvironmentStateRepository(DtEnvironmentObjectKind kind, const std::vector<Field>* fields)
      : kind_(kind), fields_(fields), words_(fields->size(), 0u) {}
  float floatAt(int i) const {
    unsigned int b = fieldBits(i);
    float f;
    std::memcpy(&f, &b, 4);
    return f;
  }
  void setFloatAt(int i, float v) {
    unsigned int b;
    std::memcpy(&b, &v, 4);
    setFieldBits(i, b);
  }
  int intAt(int i) const { return static_cast<int>(fieldBits(i)); }
  void setIntAt(int i, int v) { setFieldBits(i, static_cast<unsigned int>(v)); }

private:
  DtEnvironmentObjectKind kind_;
  const std::vector<Field>* fields_;
  DtEntityIdentifier id_;
  DtVector64 location_;
  float radius_ = 0.0f;
  std::vector<unsigned int> words_;
};

#define DT_ENV_FLOAT(Name, getter, index) \
  float getter() const { return floatAt(index); } \
  void set##Name(float v) { setFloatAt(index, v); }
#define DT_ENV_INT(Name, getter, index) \
  int getter() const { return intAt(index); } \
  void set##Name(int v) { setIntAt(index, v); }
#define DT_ENV_CLASS(Class, Kind)                                                     \
public:                                                                               \
  Class() : DtEnvironmentStateRepository(Kind, &fieldTable()) {}                      \
  DtStateRepository* clone(bool copyState) const override {                           \
    return copyState ? new Class(*this) : new Class();                                \
  }                                                                                   \
  static const std::vector<Field>& fieldTable();

// Heights in metres above mean sea level, temperatures in degrees Celsius,
// directions in radians (where the flow comes from), speeds in metres per
// second.
class DtTroposphereLayerStateRepository : public DtEnvironmentStateRepository {
  DT_ENV_CLASS(DtTroposphereLayerStateRepository, DtEnvTroposphereLayer)
  DT_ENV_FLOAT(BottomAltitude, bottomAltitude, 0)
  DT_ENV_FLOAT(TopAltitude, topAltitude, 1)
  DT_ENV_FLOAT(Temperature, temperature, 2)
  // Pascal.
  DT_ENV_FLOAT(Pressure, pressure, 3)
  // Percent.
  DT_ENV_FLOAT(Humidity, humidity, 4)
  // Metres.
  DT_ENV_FLOAT(Visibility, visibility, 5)
  // Percent.
  DT_ENV_FLOAT(CloudCoverage, cloudCoverage, 6)
  // 0 none, 1 rain, 2 snow, 3 sleet, 4 hail.
  DT_ENV_INT(PrecipitationType, precipitationType, 7)
  // Millimetres per hour.
  DT_ENV_FLOAT(PrecipitationRate, precipitationRate, 8)
};

class DtSubsurfaceLayerStateRepository : public DtEnvironmentStateRepository {
  DT_ENV_CLASS(DtSubsurfaceLayerStateRepository, DtEnvSubsurfaceLayer)
  // Metres below the surface.
  DT_ENV_FLOAT(TopDepth, topDepth, 0)
  DT_ENV_FLOAT(BottomDepth, bottomDepth, 1)
  DT_ENV_FLOAT(Temperature, temperature, 2)
  // Practical salinity units.
  DT_ENV_FLOAT(Salinity, salinity, 3)
  DT_ENV_FLOAT(SoundSpeed, soundSpeed, 4)
  DT_ENV_FLOAT(CurrentSpeed, currentSpeed, 5)
  DT_ENV_FLOAT(CurrentDirection, currentDirection, 6)
};

class DtWaterSurfaceStateRepository : public DtEnvironmentStateRepository {
  DT_ENV_CLASS(DtWaterSurfaceStateRepository, DtEnvWaterSurface)
  // Douglas sea state 0 to 9.
  DT_ENV_INT(SeaState, seaState, 0)
  DT_ENV_FLOAT(WaveHeight, waveHeight, 1)
  // Seconds.
  DT_ENV_FLOAT(WavePeriod, wavePeriod, 2)
  DT_ENV_FLOAT(WaveDirection, waveDirection, 3)
  DT_ENV_FLOAT(WaterTemperature, waterTemperature, 4)
  DT_ENV_FLOAT(CurrentSpeed, currentSpeed, 5)
  DT_ENV_FLOAT(CurrentDirection, currentDirection, 6)
};

class DtLandSurfaceStateRepository : public DtEnvironmentStateRepository {
  DT_ENV_CLASS(DtLandSurfaceStateRepository, DtEnvLandSurface)
  // 0 unknown, 1 dry, 2 wet, 3 flooded, 4 snow, 5 ice, 6 mud.
  DT_ENV_INT(SurfaceCondition, surfaceCondition, 0)
  DT_ENV_FLOAT(SurfaceTemperature, surfaceTemperature, 1)
  // Percent.
  DT_ENV_FLOAT(SoilMoisture, soilMoisture, 2)
  // Metres.
  DT_ENV_FLOAT(SnowDepth, snowDepth, 3)
  // The ground's colour: alpha in the top byte, then red, green, blue.
  unsigned int color() const { return fieldBits(4); }
  void setColor(unsigned int v) { setFieldBits(4, v); }
};

class DtWindCorridorStateRepository : public DtEnvironmentStateRepository {
  DT_ENV_CLASS(DtWindCorridorStateRepository, DtEnvWindCorridor)
  DT_ENV_FLOAT(BottomAltitude, bottomAltitude, 0)
  DT_ENV_FLOAT(TopAltitude, topAltitude, 1)
  DT_ENV_FLOAT(WindSpeed, windSpeed, 2)
  DT_ENV_FLOAT(WindDirection, windDirection, 3)
  DT_ENV_FLOAT(GustSpeed, gustSpeed, 4)
  // Metres per second, upwards positive.
  DT_ENV_FLOAT(VerticalSpeed, verticalSpeed, 5)
};

class DtTurbulenceLayerStateRepository : public DtEnvironmentStateRepository {
  DT_ENV_CLASS(DtTurbulenceLayerStateRepository, DtEnvTurbulenceLayer)
  DT_ENV_FLOAT(BottomAltitude, bottomAltitude, 0)
  DT_ENV_FLOAT(TopAltitude, topAltitude, 1)
  // 0 none, 1 light, 2 moderate, 3 severe, 4 extreme.
  DT_ENV_INT(Intensity, intensity, 2)
  // 0 clear air, 1 convective, 2 mountain wave, 3 wake.
  DT_ENV_INT(TurbulenceType, turbulenceType, 3)
  // Eddy dissipation rate, m^(2/3)/s.
  DT_ENV_FLOAT(EddyDissipationRate, eddyDissipationRate, 4)
};

#undef DT_ENV_FLOAT
#undef DT_ENV_INT
#undef DT_ENV_CLASS
