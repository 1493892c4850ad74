/*
 * Writes one DW-HEATER command from the DHWWiz object at dhwIndex. GetHeaterIds first settles
 * which properties apply, some by the residential or nonresidential side and some by the kind of
 * loop, and WriteWaterHeater then reads them and writes the keywords in order. Keywords without a
 * usable value are mostly left out. Engine version 1 takes other type names and another capacity
 * scale, and gets no C- keywords. The share scales the capacity, the tank volume and any tank UA
 * derived from that volume.
 */
#include "wizard-converter/systems/WaterHeaters.h"

#include <optional>

#include "platform/StringUtil.h"
#include "wizard-converter/core/ConversionContext.h"
#include "wizard-converter/core/VexlCommand.h"
#include "wizard-converter/core/VexlWriter.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/core/WizardReads.h"
#include "wizard-converter/systems/CirculationLoops.h"
#include "wizard-converter/systems/PlantKeywords.h"

using namespace plant;

namespace {

// The DHWWiz properties a heater reads: by side, and by kind (0: none).
struct HeaterIds {
    bool residential;
    int inputRating, storageCapacity, tankRValue, type, energyFactor, cop, efficiency, standbyLoss;
    // The first four stay 0 for the system loop, which has no such properties; the meters are set
    // for each kind.
    int tankUA, heatInputRatio, electricInputRatio, partLoadCurve, electricMeter, fuelMeter;
};

// Side and kind are separate choices: ratings and tank follow the side, while tank UA, input
// ratios, curve and meters follow the kind.
HeaterIds GetHeaterIds(int kind, int dhwIndex) {
    const auto& ids = WizardDatabaseIDs;
    const bool residential = UsesResidentialHotWaterSide(kind, dhwIndex);
    HeaterIds h{};
    h.residential = residential;
    if (residential) {
        h.inputRating = ids.DHWWiz_ResDHWInputRating;
        h.storageCapacity = ids.DHWWiz_ResDHWStorageCap;
        h.tankRValue = ids.DHWWiz_ResDHWTankInsRVal;
        h.type = ids.DHWWiz_ResDHWType;
        h.energyFactor = ids.DHWWiz_ResDHWEnergyFactor;
        h.cop = ids.DHWWiz_ResDHWCOP;
        h.efficiency = ids.DHWWiz_ResDHWEfficiency;
        h.standbyLoss = ids.DHWWiz_ResDHWStandbyLoss;
    } else {
        h.inputRating = ids.DHWWiz_DHWInputRating;
        h.storageCapacity = ids.DHWWiz_DHWStorageCap;
        h.tankRValue = ids.DHWWiz_DHWTankInsRVal;
        h.type = ids.DHWWiz_DHWType;
        h.energyFactor = ids.DHWWiz_DHWEnergyFactor;
        h.cop = ids.DHWWiz_DHWCOP;
        h.efficiency = ids.DHWWiz_DHWEfficiency;
        h.standbyLoss = ids.DHWWiz_DHWStandbyLoss;
    }
    if (kind == kNonResidentialHotWaterLoop) {
        h.tankUA = ids.DHWWiz_NResVexlTankUA;
        h.heatInputRatio = ids.DHWWiz_NResVexlHIR;
        h.electricInputRatio = ids.DHWWiz_NResVexlEIR;
        h.partLoadCurve = ids.DHWWiz_DHWHIRfPLRCurve;
    } else if (kind == kResidentialHotWaterLoop) {
        h.tankUA = ids.DHWWiz_ResVexlTankUA;
        h.heatInputRatio = ids.DHWWiz_ResVexlHIR;
        h.electricInputRatio = ids.DHWWiz_ResVexlEIR;
        h.partLoadCurve = ids.DHWWiz_ResDHWHIRfPLRCurve;
    }
    const bool residentialMeters = kind == kResidentialHotWaterLoop;
    // Only the residential loop takes the residential meters; the system loop uses the others,
    // whatever its side.
    h.electricMeter = residentialMeters ? ids.DHWWiz_ResDHWElecMeter : ids.DHWWiz_DHWElecMeter;
    h.fuelMeter = residentialMeters ? ids.DHWWiz_ResDHWFuelMeter : ids.DHWWiz_DHWFuelMeter;
    return h;
}

// A text of the heater's object; a name is cleaned where it is quoted.
std::string ObjectText(int id, int dhwIndex) {
    std::string text;
    // An id of 0 stands for a property the heater does not have and gives an empty text, like a
    // failed read.
    if (id <= 0 || !ReadWizardString(id, text, dhwIndex)) return {};
    return text;
}

}  // namespace

void WriteWaterHeater(int kind, CVexlOutputFile& file, int engineVersion, int fuelCode, float share,
                      const char* heaterName, const char* loopName, const char* zoneName, int dhwIndex) {
    if (fuelCode < 1) return;
    // Besides refusing unknown kinds, this keeps kind usable as an index into the loop names of
    // the context below.
    if (kind < kNonResidentialHotWaterLoop || kind > kSystemHotWaterLoop) return;
    const auto& ids = WizardDatabaseIDs;
    const bool electric = fuelCode == 1;
    const HeaterIds h = GetHeaterIds(kind, dhwIndex);

    // 2. Name.
    std::string name = heaterName ? heaterName : "";
    // The object's own name takes precedence over heaterName, which stays in use when the object
    // has none. The number in the ending is 1-based: dhwIndex 0 gives "(1)".
    if (kind != kSystemHotWaterLoop) {
        const std::string component = ObjectText(ids.DHWWiz_Name, dhwIndex);
        const std::string number = std::to_string(dhwIndex + 1);
        if (!component.empty())
            name = h.residential ? NameWithEnding(file.Context().naming, component,
                                                  {" Res Wtr Htr (" + number + ")", " Wtr Htr", " R-WHtr"})
                                 : NameWithEnding(file.Context().naming, component,
                                                  {" Wtr Htr (" + number + ")", " Wtr Htr", " WHtr"});
    }
    VexlCommand cmd(file, "DW-HEATER", name);

    // 4. TYPE.
    std::string type;
    if (engineVersion == 1)
        type = electric ? "ELEC-STORAGE" : "GAS-STORAGE";
    else
        type = Int(h.type, dhwIndex) == 3 ? "HEAT-PUMP" : electric ? "ELEC" : "GAS";
    cmd.Symbol("TYPE", type);

    // 5. Loop.
    std::string loop = loopName ? loopName : file.Context().loopNames.loops[kind];
    if (loop.empty() && kind != kSystemHotWaterLoop) {
        const int id = h.residential ? ids.DHWWiz_ResDHWCircLoopName : ids.DHWWiz_DHWCircLoopName;
        loop = ObjectText(id, dhwIndex);
    }
    if (!loop.empty()) cmd.Quoted("DHW-LOOP", loop);

    // 6-8. Capacity and tank.
    if (const std::optional<float> rating = Float(h.inputRating, dhwIndex); rating && *rating > 0.0f) {
        // An electric rating of 29.3 with share 0.5 gives 0.05, a fuel rating of 100 with share 1
        // gives 0.1. Version 1 takes the same capacity a million times larger, so 0.1 becomes
        // 100000.
        float capacity = *rating / (electric ? 293.0f : 1000.0f) * share;
        if (engineVersion == 1) capacity *= 1000000.0f;
        cmd.Number("CAPACITY", capacity);
    }
    bool tankUAGiven = false;
    if (const std::optional<float> tankUA = Float(h.tankUA, dhwIndex)) {
        if (*tankUA > 0.0f) cmd.Number("TANK-UA", *tankUA);
        // A tank UA of 0 is not written but still counts as given, which stops the derivation
        // below. A clearly negative one, such as -1, counts as not given.
        tankUAGiven = *tankUA > -0.001f;
    }
    // The limit of 1 applies to the whole tank, before the share is taken.
    if (const std::optional<float> volume = Float(h.storageCapacity, dhwIndex); volume && *volume >= 1.0f) {
        cmd.Number("TANK-VOLUME", *volume * share);
        if (const std::optional<float> r = Float(h.tankRValue, dhwIndex); r && *r > 0.0f) {
            // Volume 100, share 1 and R-value 12.5 give 100 * 0.5 / 12.5 = 4. Skipped when a UA
            // was given, so TANK-UA is written once at most.
            if (!tankUAGiven) cmd.Number("TANK-UA", *volume * share * 0.5f / *r);
            if (engineVersion != 1) cmd.Number("C-TANK-EXT-RVAL", *r);
        }
    }

    // 9. Input ratios.
    NumberAbove(cmd, "HEAT-INPUT-RATIO", Float(h.heatInputRatio, dhwIndex), 0.0f);
    const std::optional<float> eir = Float(h.electricInputRatio, dhwIndex);
    // Remembered so that the ratio derived from the COP further down does not write
    // ELEC-INPUT-RATIO a second time.
    const bool eirWritten = eir && *eir > 0.0f;
    NumberAbove(cmd, "ELEC-INPUT-RATIO", eir, 0.0f);

    // 10. Location.
    if (zoneName && std::string(zoneName).size() >= 2) {
        cmd.Symbol("LOCATION", "ZONE");
        cmd.Text(engineVersion == 1 ? "ZONE" : "ZONE-NAME", zoneName, 2);
    }

    // 11. Compliance.
    if (engineVersion != 1) {
        // The compliance type and category are arrays with element 0 for the nonresidential side
        // and 1 for the residential.
        const int element = h.residential ? 1 : 0;
        NumberAbove(cmd, "C-TYPE", ElementFloat(ids.DHWWiz_DHWVexlType, element, dhwIndex), 0.0f);
        NumberAbove(cmd, "C-CATEGORY", ElementFloat(ids.DHWWiz_DHWVexlCategory, element, dhwIndex), 0.0f);
        NumberAbove(cmd, "C-ENERGY-FACTOR", Float(h.energyFactor, dhwIndex), 0.0f);
        // The input ratio is the inverse of the COP: 2.5 gives 0.4. The test for a positive COP
        // also prevents a division by zero.
        if (const std::optional<float> cop = Float(h.cop, dhwIndex); cop && *cop > 0.0f && !eirWritten)
            cmd.Number("ELEC-INPUT-RATIO", 1.0f / *cop);
        NumberAbove(cmd, "C-RECOV-EFF", Float(h.efficiency, dhwIndex), 0.0f);
        NumberAbove(cmd, "C-STBY-LOSS-FRAC", Float(h.standbyLoss, dhwIndex), 0.0f);
    }

    // 12-13. Part-load curve and meters.
    if (type != "HEAT-PUMP" && type.find("ELEC") == std::string::npos) {
        const std::string curve = ObjectText(h.partLoadCurve, dhwIndex);
        if (!curve.empty()) cmd.Quoted("HIR-FPLR", curve);
    }
    const std::string electricMeter = ObjectText(h.electricMeter, dhwIndex);
    if (!electricMeter.empty()) cmd.Quoted("ELEC-METER", electricMeter);
    const std::string fuelMeter = ObjectText(h.fuelMeter, dhwIndex);
    if (!fuelMeter.empty()) cmd.Quoted("FUEL-METER", fuelMeter);
}
