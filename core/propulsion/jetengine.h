// The shared part of the cycle-modelled gas turbines (turbofan, turboprop, auxiliary power
// unit): the design point of the cycle, the spools, the Tt4 governor, oil and ITT, and the
// damage those drive. Fractions of design speed inside; percent at the get/set operations.
#pragma once

#include <cstdint>

#include "core/propulsion/engine.h"

class CPropeller;

// The throttle ranges of an engine with a propeller: alpha (0), beta (1), reverse (2), and
// the lever within the range. Shared by the turboprop and the table jets.
void updateTurbineThrottleRange(CEngine& engine);
// In beta and reverse the range lever sets the blade angle directly; then the propeller steps.
void stepTurbinePropeller(CEngine& engine, CPropeller& propeller);
// The propeller's force, limited along the thrust axis by a negative reverse limit.
SVector limitedPropellerForce(const CEngine& engine, const CPropeller& propeller);
// Adds the drag of an engine that is out and, when asked, of a windmilling propeller.
void addEngineOutDrags(CEngine& engine, bool windmill);
// A running engine worn out may lose its flame at random; a wrecked one loses it.
void checkWornIgnition(CEngine& engine);

class CJetEngine : public CEngine {
public:
    static constexpr double kStandardTemperature = 518.6663193;  // deg R
    static constexpr double kGc = 32.174;
    static constexpr double kJoule = 778.3;  // ft lbf per BTU

    explicit CJetEngine(const char* typeTag);
    ~CJetEngine() override;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    CEngine* clone() const override;
    void prepare() override;
    void printDebugInfo(CDebugTextTarget& display) override;
    double getSpoolFactor() const override;
    double getItt() const override { return itt; }
    void setItt(double v) override { itt = static_cast<float>(v); }
    double getN1() const override { return n1Target * 100.0f; }
    void setN1(double v) override;
    double getN2() const override { return n2Target * 100.0f; }
    void setN2(double v) override;
    void updateDamage() override;
    bool getRpmFraction(float& out) const override;
    void consumeFuel() override;
    void copyFrom(const CEngine& other) override;

    static double massFlowParameter(double mach, double gamma, double gasConstant);
    void updateTt4Governor(const float& lever, const float& idle, const float& maximum);
    void updateOilPressure(double x);
    void updateOilTemperature(double x);
    virtual double getN1Fraction() const { return n1Target; }

    // The damage fraction and worn test of the wear record, as the models read them.
    double damageFraction() const;
    // The vehicle's outside air in deg F.
    double outsideAirF() const { return getAirTemperature() - 459.67; }
    // Ground-contact states 1 and 4 put the flame out.
    void checkGroundContact();
    // Follows the normal load factor; true when the engine starves.
    bool negativeGStarves();
    // The turbofan's and APU's run-down of OFF and STOPPING.
    void runDown();
    // The run state of the cycle engines: motoring on the starter until the core is hot,
    // starting, running once lit, stopping when ignition or fuel goes, off when spun down.
    void updateRunState(bool fuelOK, bool hot);
    // ITT follows Tt4 once hot, climbs toward design while lit, and sits at ambient t0 (deg R)
    // otherwise.
    void updateItt(bool hot, bool lit, double t0);

    float itt = 0.0f;
    float designPressureRatio = 0.0f;
    float designDiffuserRatio = 0.0f;
    float designBurnerRatio = 0.0f;
    float designNozzleRatio = 0.0f;
    float designHpTurbinePressureRatio = 0.0f;
    float designHpTurbineTemperatureRatio = 0.0f;
    float designAmbientTemperature = 0.0f;
    float designMach = 0.0f;
    float designAmbientPressure = 0.0f;
    float designTt4 = 0.0f;
    float fuelHeatingValue = 0.0f;
    float designAirFlow = 0.0f;
    float maxN1 = 0.0f;
    float maxN1Reserve = 0.0f;
    float idleN1 = 0.0f;
    float highIdleN1 = 0.0f;
    float governorLimit = 0.0f;
    float governorGain = 0.0f;
    float cycleHeatingValue = 0.0f;
    float compressorEfficiency = 0.0f;
    float turbineEfficiency = 0.0f;
    float mechanicalEfficiency = 0.0f;
    float burnerEfficiency = 0.0f;
    float compressorGamma = 0.0f;
    float turbineGamma = 0.0f;
    float compressorCp = 0.0f;
    float turbineCp = 0.0f;
    float compressorExponent = 0.0f;
    float turbineExponent = 0.0f;
    float compressorGasConstant = 0.0f;
    float turbineGasConstant = 0.0f;
    // Design ratios the cycle engines derive in prepare.
    float designPiCH = 0.0f;
    float designTauLambda = 0.0f;
    float designTauR = 0.0f;
    float designPiR = 0.0f;
    float designTauC = 0.0f;
    float designTauCH = 0.0f;
    float designTauTL = 0.0f;
    float designPiTL = 0.0f;
    float designExitMach = 0.0f;
    float coreCriticalRatio = 0.0f;
    float compressorIsentropicEfficiency = 0.0f;
    float lpTurbineIsentropicEfficiency = 0.0f;
    float tt4 = 0.0f;
    std::int32_t iterationCount = 0;
    std::int32_t spareCount = 0;
    float currentTauTL = 0.0f;
    float currentPiTL = 0.0f;
    float exitMach = 0.0f;
    float compressorRatio = 0.0f;
    float tsfc = 0.0f;
    float n1Target = 0.0f;
    float n2Target = 0.0f;
    float spoolUpRate = 0.0f;
    float spoolDownRate = 0.0f;
    float startRate = 0.0f;
    float stopRate = 0.0f;
    float n1Actual = 0.0f;
    float n2Actual = 0.0f;
    CTable* oilPressureTable = nullptr;
    CTable* oilTemperatureTable = nullptr;
    CTable* ittDamageTable = nullptr;
    CTable* n2DamageTable = nullptr;
    CTable* oilDamageTable = nullptr;

    // Reads as the base does and, once the outermost description is read, refuses a design
    // point the cycle would divide by zero with (fatal, as a corrupt description is).
    void readFrom(CStream& stream, int callHooks) override;

protected:
    struct SGasGenerator {
        double a0 = 0.0, tauR = 0.0, piR = 0.0, tauC = 0.0, piC = 0.0, tauLambda = 0.0, f = 0.0, massFlow = 0.0;
        double pt9p9 = 1.0, p0p9 = 1.0, m9 = 0.0, nCompressor = 0.0, nPower = 0.0;
    };
    virtual bool designPointComplete() const;
    virtual const char* designPointName() const { return "Jet"; }
    // The design ratios each cycle engine derives from its design point (pure arithmetic on
    // the description's values; prepare runs it again).
    virtual void computeDesignRatios() {}
    // True when the derived ratios leave the cycle something to divide by.
    virtual bool designRatiosSound() const;
    // The gas-generator design ratios of the turboprop and the APU.
    void prepareGasGenerator();
    // The gas-generator cycle of the turboprop and the APU; fills the carried ratios,
    // `compressorRatio`, the flows and the two speeds (compressor, power side).
    SGasGenerator solveGasGenerator(double m0, double t0, double p0, double tt4Now);

private:
    int readDepth_ = 0;
};
