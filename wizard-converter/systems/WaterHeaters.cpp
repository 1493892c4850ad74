#include "wizard-converter/systems/WaterHeaters.h"

#include <optional>

#include "platform/StringUtil.h"
#include "wizard-converter/core/ConversionContext.h"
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
    int tankUA, heatInputRatio, electricInputRatio, partLoadCurve, electricMeter, fuelMeter;
};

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
    h.electricMeter = residentialMeters ? ids.DHWWiz_ResDHWElecMeter : ids.DHWWiz_DHWElecMeter;
    h.fuelMeter = residentialMeters ? ids.DHWWiz_ResDHWFuelMeter : ids.DHWWiz_DHWFuelMeter;
    return h;
}

// A text of the heater's object; a name is cleaned where it is quoted.
std::string ObjectText(int id, int dhwIndex) {
    std::string text;
    if (id <= 0 || !ReadWizardString(id, text, dhwIndex)) return {};
    return text;
}

}  // namespace

void WriteWaterHeater(int kind, CVexlOutputFile& file, int engineVersion, int fuelCode, float share,
                      const char* heaterName, const char* loopName, const char* zoneName, int dhwIndex) {
    if (fuelCode < 1) return;
    if (kind < kNonResidentialHotWaterLoop || kind > kSystemHotWaterLoop) return;
    const auto& ids = WizardDatabaseIDs;
    const bool electric = fuelCode == 1;
    const HeaterIds h = GetHeaterIds(kind, dhwIndex);

    // 2. Name.
    std::string name = heaterName ? heaterName : "";
    if (kind != kSystemHotWaterLoop) {
        const std::string component = ObjectText(ids.DHWWiz_Name, dhwIndex);
        const std::string number = std::to_string(dhwIndex + 1);
        if (!component.empty())
            name = h.residential ? NameWithEnding(file.Context().naming, component,
                                                  {" Res Wtr Htr (" + number + ")", " Wtr Htr", " R-WHtr"})
                                 : NameWithEnding(file.Context().naming, component,
                                                  {" Wtr Htr (" + number + ")", " Wtr Htr", " WHtr"});
    }
    WriteComponentHeader(file, "DW-HEATER", name.c_str());

    // 4. TYPE.
    std::string type;
    if (engineVersion == 1)
        type = electric ? "ELEC-STORAGE" : "GAS-STORAGE";
    else
        type = Int(h.type, dhwIndex) == 3 ? "HEAT-PUMP" : electric ? "ELEC" : "GAS";
    WriteSymbolKeyword(file, "TYPE", type.c_str(), nullptr);

    // 5. Loop.
    std::string loop = loopName ? loopName : file.Context().loopNames.loops[kind];
    if (loop.empty() && kind != kSystemHotWaterLoop) {
        const int id = h.residential ? ids.DHWWiz_ResDHWCircLoopName : ids.DHWWiz_DHWCircLoopName;
        loop = ObjectText(id, dhwIndex);
    }
    if (!loop.empty()) WriteQuotedKeyword(file, "DHW-LOOP", loop);

    // 6-8. Capacity and tank.
    if (const std::optional<float> rating = Float(h.inputRating, dhwIndex); rating && *rating > 0.0f) {
        float capacity = *rating / (electric ? 293.0f : 1000.0f) * share;
        if (engineVersion == 1) capacity *= 1000000.0f;
        WriteNumericKeyword(file, "CAPACITY", capacity, nullptr);
    }
    bool tankUAGiven = false;
    if (const std::optional<float> tankUA = Float(h.tankUA, dhwIndex)) {
        if (*tankUA > 0.0f) WriteNumericKeyword(file, "TANK-UA", *tankUA, nullptr);
        tankUAGiven = *tankUA > -0.001f;
    }
    if (const std::optional<float> volume = Float(h.storageCapacity, dhwIndex); volume && *volume >= 1.0f) {
        WriteNumericKeyword(file, "TANK-VOLUME", *volume * share, nullptr);
        if (const std::optional<float> r = Float(h.tankRValue, dhwIndex); r && *r > 0.0f) {
            if (!tankUAGiven) WriteNumericKeyword(file, "TANK-UA", *volume * share * 0.5f / *r, nullptr);
            if (engineVersion != 1) WriteNumericKeyword(file, "C-TANK-EXT-RVAL", *r, nullptr);
        }
    }

    // 9. Input ratios.
    NumberAbove(file, "HEAT-INPUT-RATIO", Float(h.heatInputRatio, dhwIndex), 0.0f);
    const std::optional<float> eir = Float(h.electricInputRatio, dhwIndex);
    const bool eirWritten = eir && *eir > 0.0f;
    NumberAbove(file, "ELEC-INPUT-RATIO", eir, 0.0f);

    // 10. Location.
    if (zoneName && std::string(zoneName).size() >= 2) {
        WriteSymbolKeyword(file, "LOCATION", "ZONE", nullptr);
        WriteStringKeyword(file, engineVersion == 1 ? "ZONE" : "ZONE-NAME", zoneName, 2, nullptr);
    }

    // 11. Compliance.
    if (engineVersion != 1) {
        const int element = h.residential ? 1 : 0;
        NumberAbove(file, "C-TYPE", ElementFloat(ids.DHWWiz_DHWVexlType, element, dhwIndex), 0.0f);
        NumberAbove(file, "C-CATEGORY", ElementFloat(ids.DHWWiz_DHWVexlCategory, element, dhwIndex), 0.0f);
        NumberAbove(file, "C-ENERGY-FACTOR", Float(h.energyFactor, dhwIndex), 0.0f);
        if (const std::optional<float> cop = Float(h.cop, dhwIndex); cop && *cop > 0.0f && !eirWritten)
            WriteNumericKeyword(file, "ELEC-INPUT-RATIO", 1.0f / *cop, nullptr);
        NumberAbove(file, "C-RECOV-EFF", Float(h.efficiency, dhwIndex), 0.0f);
        NumberAbove(file, "C-STBY-LOSS-FRAC", Float(h.standbyLoss, dhwIndex), 0.0f);
    }

    // 12-13. Part-load curve and meters.
    if (type != "HEAT-PUMP" && type.find("ELEC") == std::string::npos) {
        const std::string curve = ObjectText(h.partLoadCurve, dhwIndex);
        if (!curve.empty()) WriteQuotedKeyword(file, "HIR-FPLR", curve);
    }
    const std::string electricMeter = ObjectText(h.electricMeter, dhwIndex);
    if (!electricMeter.empty()) WriteQuotedKeyword(file, "ELEC-METER", electricMeter);
    const std::string fuelMeter = ObjectText(h.fuelMeter, dhwIndex);
    if (!fuelMeter.empty()) WriteQuotedKeyword(file, "FUEL-METER", fuelMeter);
    WriteCommandTerminator(file);
}
