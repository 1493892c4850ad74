/*
 * Turns the wizard's custom rate records into UTILITY-RATE commands and, separately, finds unused
 * numbered file names. The electric writer makes each record active in turn, the gas writer takes
 * the active one, and both hand a table of property ids to WriteRateRecord, so one routine serves
 * both fuels. That routine writes the flag schedules first, then the block charges, and last the
 * rate that lists them. RateRecordWriter carries the names between these steps: the charges it has
 * written, under the names actually used, become the BLOCK-CHARGES list. Season 1 charges carry
 * flag 1 or 1.x, season 2 charges 2 or 2.x.
 */
#include "wizard-converter/systems/UtilityRates.h"

#include <algorithm>
#include <vector>

#include "common/InputTextFile.h"
#include "outside/interfaces/Norvik.h"
#include "platform/StringUtil.h"
#include "wizard-converter/core/VexlCommand.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/core/WizardReads.h"
#include "wizard-converter/model/ProfileSeasons.h"
#include "wizard-converter/systems/RateSchedules.h"

namespace {

// A longer meter list is reported and left out whole, not cut to this length.
constexpr int kMaxElecMeters = 25;
// Four digits at most, so the number takes no more than four characters from a file name.
constexpr int kMaxUniqueNumber = 9999;

// A block table: type, size and cost properties.
struct BlockTable {
    int type;
    int size;
    int cost;
};

// The properties of one rate component; the electric and gas rates are
// written alike from them.
struct RateProperties {
    int name;
    RateSeasonProperties season;
    // The uniform charges are pairs: the id held here is season 1 and the id after it season 2.
    // custChargeAmt is laid out the same way.
    int uniformDemand;
    int uniformEnergy;
    int rateType;
    int rateBlockType;
    BlockTable energy[2];  // season 1, season 2
    BlockTable demand[2];
    int custChargeAmt;
    int custChargeType;
};

// Fills the struct by position, so the order here has to follow the declaration of RateProperties.
// The ids are plain ints, and two of them swapped would still compile and read the wrong property.
RateProperties ElectricRateProperties() {
    const WizardDatabaseIDRecord& ids = WizardDatabaseIDs;
    return {ids.ERateWiz_Name,
            {ids.ERateWiz_HaveSecSeason, ids.ERateWiz_SecSeasStartMoDa, ids.ERateWiz_SecSeasEndMoDa},
            ids.ERateWiz_UniformChargeKW,
            ids.ERateWiz_UniformChargeKWH,
            ids.ERateWiz_RateType,
            ids.ERateWiz_RateBlockType,
            {{ids.ERateWiz_EBlockTypeSeas1, ids.ERateWiz_EBlockSizeSeas1, ids.ERateWiz_EBlockCostSeas1},
             {ids.ERateWiz_EBlockTypeSeas2, ids.ERateWiz_EBlockSizeSeas2, ids.ERateWiz_EBlockCostSeas2}},
            {{ids.ERateWiz_DBlockTypeSeas1, ids.ERateWiz_DBlockSizeSeas1, ids.ERateWiz_DBlockCostSeas1},
             {ids.ERateWiz_DBlockTypeSeas2, ids.ERateWiz_DBlockSizeSeas2, ids.ERateWiz_DBlockCostSeas2}},
            ids.ERateWiz_CustChargeAmt,
            ids.ERateWiz_CustChargeType};
}

// Same positions as the electric table. Time-of-use ids are in neither table: only electric rates
// use them, and WriteTimeOfUseCharges looks them up itself.
RateProperties GasRateProperties() {
    const WizardDatabaseIDRecord& ids = WizardDatabaseIDs;
    return {ids.FRateWiz_Name,
            {ids.FRateWiz_HaveSecSeason, ids.FRateWiz_SecSeasStartMoDa, ids.FRateWiz_SecSeasEndMoDa},
            ids.FRateWiz_UniformChargeDem,
            ids.FRateWiz_UniformChargeUse,
            ids.FRateWiz_RateType,
            ids.FRateWiz_RateBlockType,
            {{ids.FRateWiz_EBlockTypeSeas1, ids.FRateWiz_EBlockSizeSeas1, ids.FRateWiz_EBlockCostSeas1},
             {ids.FRateWiz_EBlockTypeSeas2, ids.FRateWiz_EBlockSizeSeas2, ids.FRateWiz_EBlockCostSeas2}},
            {{ids.FRateWiz_DBlockTypeSeas1, ids.FRateWiz_DBlockSizeSeas1, ids.FRateWiz_DBlockCostSeas1},
             {ids.FRateWiz_DBlockTypeSeas2, ids.FRateWiz_DBlockSizeSeas2, ids.FRateWiz_DBlockCostSeas2}},
            ids.FRateWiz_CustChargeAmt,
            ids.FRateWiz_CustChargeType};
}

// The result of the read is dropped: the variable starts as the default, and whatever it holds
// after the read is returned. Code that must tell a missing value from a zero calls
// ReadWizardFloat directly, as WriteTimeOfUseCharges does.
float ReadFloat(int id, float value = 0.0f) {
    ReadWizardFloat(id, value);
    return value;
}

// The caller has to name the default here, since an absent value means something different by
// property: 0 for the rate type, kBlocksNotGiven for the block type.
int ReadInt(int id, int value) {
    ReadWizardInt(id, value);
    return value;
}

// Number of elements the property is declared with; 0 for an id without a type, so that a loop
// over the elements does not run.
int ArraySize(int id) {
    int error = 0;
    const NvbPropertyType* type = Nvx_GetPropertyTypeFromDBID(id, error);
    return type ? type->m_iNumValues : 0;
}

// One rate record being written: its names and the block charges written for
// it, in writing order.
class RateRecordWriter {
public:
    // The file is held by reference and must outlive the writer. The stem ends in a blank, as in
    // "Cust 1 Elec ", because names are joined to it without a separator.
    RateRecordWriter(CVexlOutputFile& file, std::string rateName, std::string stem)
        : m_file(file), m_rateName(std::move(rateName)), m_stem(std::move(stem)) {}

    std::string Name(const char* suffix) const { return m_stem + suffix; }
    // By the name as it is written, cleaned.
    bool HasBlockCharge(const std::string& name) const {
        const std::string written = CleanDelimitedText(name, '"');
        return std::find(m_blockCharges.begin(), m_blockCharges.end(), written) != m_blockCharges.end();
    }

    void Report(const std::string& message) { ReportConversionMessage(m_file, message); }

    // Uniform, block-table and time-of-use charges all end here. The loop over the runs only
    // counts and reports; the rows themselves go on to WriteBlockCharge unfiltered.
    void BlockCharge(const std::string& name, std::string& scheduleName, float flag, const int* types,
                     const float* sizes, const float* costs, int rows, int blocksAre) {
        // Counts runs of one type, not rows: rows of types 1, 1, 2 make two runs, provided both
        // types have a symbol.
        int known = 0;
        for (const BlockRun& run : CutBlockRuns(types, rows)) {
            if (BlockTypeSymbol(run.type)) {
                ++known;
                continue;
            }
            Report(
                plat::Format("Warning:  Block charge '%s' of utility rate '%s' holds blocks of type %d, which are "
                             "left out.",
                             name.c_str(), m_rateName.c_str(), run.type));
        }
        // Returning before NameComponent also keeps the charge out of m_blockCharges, so the rate
        // does not refer to a command that was not written.
        if (known == 0) return;  // a charge without blocks prices nothing
        // The engine takes five runs; blocks after them would go unpriced.
        if (known > kMaxBlockRuns)
            Report(
                plat::Format("Warning:  Block charge '%s' of utility rate '%s' holds %d runs of blocks of one "
                             "type;\nonly the first %d are written.",
                             name.c_str(), m_rateName.c_str(), known, kMaxBlockRuns));
        // The name may come back changed, so the returned one goes into both the command and the
        // list. With the name passed in, BLOCK-CHARGES could refer to a charge that does not
        // exist.
        const std::string written = NameComponent(m_file, "BLOCK-CHARGE", name);
        WriteBlockCharge(m_file, written, scheduleName, flag, types, sizes, costs, rows, blocksAre);
        m_blockCharges.push_back(written);
    }

    void UniformCharge(const std::string& name, std::string& scheduleName, float flag, float demand, float energy) {
        // Room for two rows, so UniformChargeRows must not return more than 2.
        int types[2];
        float sizes[2], costs[2];
        const int rows = UniformChargeRows(demand, energy, types, sizes, costs);
        BlockCharge(name, scheduleName, flag, types, sizes, costs, rows, kBlocksNotGiven);
    }

    // A block table of the active record, written when it has rows to write.
    void BlockTableCharge(const std::string& name, std::string& scheduleName, float flag, const BlockTable& table,
                          int blocksAre) {
        int types[kMaxRateBlocks];
        float sizes[kMaxRateBlocks], costs[kMaxRateBlocks];
        // The arrays start uninitialized; only the first rows elements count as filled, and no
        // charge is attempted for an empty table.
        const int rows = ReadRateBlocks(table.type, table.size, table.cost, types, sizes, costs, blocksAre);
        if (rows > 0) BlockCharge(name, scheduleName, flag, types, sizes, costs, rows, blocksAre);
    }

    CVexlOutputFile& m_file;
    std::string m_rateName;
    std::string m_stem;
    std::vector<std::string> m_blockCharges;
};

// The time-of-use block charges of one season: one per period with hours, a
// short name and a charge.
void WriteTimeOfUseCharges(RateRecordWriter& rate, std::string& scheduleName, int season, const int* hours) {
    const WizardDatabaseIDRecord& ids = WizardDatabaseIDs;
    // Each of these is the first of a series of consecutive ids, one per period, so period p is
    // read at id + p - 1.
    const int periodId = season == 1 ? ids.ERateWiz_TOUPeriodSeas1 : ids.ERateWiz_TOUPeriodSeas2;
    const int demandId = season == 1 ? ids.ERateWiz_TOUChargeKWSeas1 : ids.ERateWiz_TOUChargeKWSeas2;
    const int energyId = season == 1 ? ids.ERateWiz_TOUChargeKWHSeas1 : ids.ERateWiz_TOUChargeKWHSeas2;
    const int shortNameId = season == 1 ? ids.ERateWiz_TOUPerShortStrS1 : ids.ERateWiz_TOUPerShortStrS2;
    for (int p = 1; p <= kTimeOfUsePeriods; ++p) {
        // The hours come from WriteTimeOfUseSchedule. A period without hours in this season needs
        // no price, and p is 1-based while the array is 0-based.
        if (hours[p - 1] <= 0) continue;
        int inUse = 0;
        if (!ReadWizardInt(periodId + p - 1, inUse) || inUse <= 0) continue;
        float demand = 0, energy = 0;
        // Both charges must be readable, or the period is skipped whole. A zero is accepted here
        // as long as the other charge is positive, which is checked below.
        if (!ReadWizardFloat(demandId + p - 1, demand) || !ReadWizardFloat(energyId + p - 1, energy)) continue;
        std::string shortName;
        if (!ReadWizardString(shortNameId + p - 1, shortName) || shortName.empty()) continue;
        if (demand <= 0 && energy <= 0) continue;
        // The season is the whole part and the period the first decimal: season 2, period 3 gives
        // 2.3. A period 10 would run into the next whole number, so the scheme holds for nine
        // periods.
        const float flag = static_cast<float>(season) + static_cast<float>(p) / 10.0f;
        // A second-season period of the same short name as one of the first
        // carries its season, or one season's prices would replace the
        // other's.
        std::string name = rate.m_stem + "TOU " + shortName;
        // With the short name Peak in both seasons, rate 1 gets "Cust 1 Elec TOU Peak" and then
        // "Cust 1 Elec TOU S2 Peak".
        if (season > 1 && rate.HasBlockCharge(name)) name = rate.m_stem + plat::Format("TOU S%d ", season) + shortName;
        rate.UniformCharge(name, scheduleName, flag, demand, energy);
    }
}

// The electric meters of the rate: its non-empty names.
std::vector<std::string> ReadElecMeterNames() {
    const int id = WizardDatabaseIDs.ERateWiz_ElecMeterNames;
    std::vector<std::string> names;
    const int count = ArraySize(id);
    for (int i = 0; i < count; ++i) {
        std::string name;
        // Empty elements leave no gap in the list, so its size is the number of meters to compare
        // with kMaxElecMeters.
        if (!ReadWizardString(id + i, name) || name.empty()) continue;
        names.push_back(std::move(name));
    }
    return names;
}

// Writes the active record of a rate component. number names the electric
// rates ("Cust %d Elec ..."); 0 for the gas rate.
void WriteRateRecord(const RateProperties& props, int engineVersion, CVexlOutputFile& file, int number) {
    const bool electric = number > 0;
    std::string rateName;
    // A name holding a double quote or a control character is cleaned where
    // it is written, as every name is.
    if (!ReadWizardString(props.name, rateName) || rateName.empty()) {
        // Returns before anything of the rate is written, so no schedule or charge is left without
        // a rate to use it.
        ReportConversionMessage(file, electric ? "Error retrieving custom electric utility rate name."
                                         : "Error retrieving custom fuel utility rate name.");
        return;
    }
    RateRecordWriter rate(file, rateName,
                          electric ? plat::Format("Cust %d Elec ", number) : std::string("Custom Gas "));

    const RateSecondSeason season = ReadRateSecondSeason(props.season, true);
    if (season.datesRejected)
        rate.Report(
            plat::Format("Warning:  The second season of custom %s utility rate '%s' (%d to %d) does not start "
                         "and end\non days of the year; the rate is written with one season.",
                         electric ? "electric" : "fuel", rateName.c_str(), season.start, season.end));
    // These two choose the seasons priced below: neither set gives season 1 only, second alone
    // gives both, and wholeYear gives season 2 only.
    const bool second = season.hasSecondSeason != 0;
    const bool wholeYear = season.wholeYear != 0;

    float kW1 = ReadFloat(props.uniformDemand), kW2 = ReadFloat(props.uniformDemand + 1);
    float kWh1 = ReadFloat(props.uniformEnergy), kWh2 = ReadFloat(props.uniformEnergy + 1);
    // Season 2 holds all year, so its prices replace those of season 1. A price left over in
    // season 1 then cannot turn on the uniform charges by itself.
    if (wholeYear) {
        kW1 = kW2;
        kWh1 = kWh2;
    }

    // An absent rate type is neither a block rate nor a time-of-use rate.
    const int rateType = ReadInt(props.rateType, 0);
    std::string seasonSchedule = rate.Name("Season Sched");
    const bool uniform = kW1 > 0 || kWh1 > 0 || (second && (kW2 > 0 || kWh2 > 0));
    // Uniform and block-table charges both refer to this schedule, so it is written once, ahead of
    // either. A time-of-use rate without uniform charges does without it.
    if (rateType == 2 || uniform)
        WriteSeasonSchedule(file, seasonSchedule, rate.Name("Seas"), season.hasSecondSeason, season.b, season.c);

    if (uniform) {
        if (!wholeYear && (kW1 > 0 || kWh1 > 0))
            rate.UniformCharge(rate.Name("Uniform Blk1"), seasonSchedule, 1.0f, kW1, kWh1);
        // A whole-year second season keeps flag 2, although it is then the only season with
        // charges.
        if ((second || wholeYear) && (kW2 > 0 || kWh2 > 0))
            rate.UniformCharge(rate.Name("Uniform Blk2"), seasonSchedule, 2.0f, kW2, kWh2);
    }

    // Block tables come in addition to the uniform charges; a rate can have both.
    if (rateType == 2) {
        // Applies to the energy tables only; the demand tables are read with kBlocksNotGiven.
        const int blockType = ReadInt(props.rateBlockType, kBlocksNotGiven);
        if (!wholeYear) {
            rate.BlockTableCharge(rate.Name("Energy Blk1"), seasonSchedule, 1.0f, props.energy[0], blockType);
            rate.BlockTableCharge(rate.Name("Demand Blk1"), seasonSchedule, 1.0f, props.demand[0], kBlocksNotGiven);
        }
        if (second || wholeYear) {
            rate.BlockTableCharge(rate.Name("Energy Blk2"), seasonSchedule, 2.0f, props.energy[1], blockType);
            rate.BlockTableCharge(rate.Name("Demand Blk2"), seasonSchedule, 2.0f, props.demand[1], kBlocksNotGiven);
        }
    }

    if (electric && rateType == 1) {
        std::string touSchedule = rate.Name("TOU Sched");
        // Zeroed, so that a period the schedule writer does not fill counts as having no hours.
        int hours1[kTimeOfUsePeriods] = {}, hours2[kTimeOfUsePeriods] = {};
        // A whole-year second season is season 2 all year, as the uniform
        // charges take it.
        const int twoSeasons = second || wholeYear ? 1 : 0;
        if (WriteTimeOfUseSchedule({.file = file,
                                    .scheduleName = touSchedule,
                                    .prefix = rate.Name("TOU Seas"),
                                    .twoSeasons = twoSeasons,
                                    .b = season.b,
                                    .c = season.c,
                                    .hours1 = hours1,
                                    .hours2 = hours2})) {
            // Season 1 has to go first: the season 2 call looks among the charges already written
            // to see whether a short name is taken.
            if (!wholeYear) WriteTimeOfUseCharges(rate, touSchedule, 1, hours1);
            if (twoSeasons) WriteTimeOfUseCharges(rate, touSchedule, 2, hours2);
        }
    }

    // Opened only now, because the charges are commands of their own in the same file and have to
    // stand before the rate that names them.
    VexlCommand utilityRate(file, "UTILITY-RATE", rateName);
    utilityRate.Symbol("TYPE", electric ? (engineVersion == 1 ? "ELECTRIC" : "ELECTRICITY") : "NATURAL-GAS");

    // The older dialect has no meters per rate.
    if (electric && engineVersion != 1) {
        const std::vector<std::string> meters = ReadElecMeterNames();
        const int count = static_cast<int>(meters.size());
        // 25 meters are still written and 26 bring the warning; with none the keyword is left out
        // without a message.
        if (count >= 1 && count <= kMaxElecMeters)
            utilityRate.StringList("ELEC-METERS", meters, count, 0);
        else if (count > kMaxElecMeters)
            rate.Report(
                plat::Format("Warning:  Custom electric utility rate '%s' names %d electric meters;\n"
                             "ELEC-METERS takes at most %d and is not written.",
                             rateName.c_str(), count, kMaxElecMeters));
    }

    float c1 = ReadFloat(props.custChargeAmt), c2 = ReadFloat(props.custChargeAmt + 1);
    if (wholeYear) c1 = c2;
    // c2 alone counts only with a second season. For a whole-year season it has already been
    // copied into c1, so the first test covers that case.
    if (c1 > 0 || (c2 > 0 && second)) {
        // An absent type is a monthly charge.
        const bool perDay = ReadInt(props.custChargeType, 0) == 1;
        float charges[12];
        for (int m = 0; m < 12; ++m) {
            const float f = season.monthFractions[m];
            // f weights the first amount and the rest of the month the second: with c1 = 10, c2 =
            // 20 and f = 0.25 the month costs 17.5. As a daily charge in a month of 30 days that
            // becomes 525.
            charges[m] = f * c1 + (1.0f - f) * c2;
            if (perDay) charges[m] *= static_cast<float>(DaysInMonth(m + 1));
        }
        utilityRate.NumberList("MONTH-CHGS", charges, 12, 1, -1);
    }

    if (!rate.m_blockCharges.empty())
        utilityRate.StringList("BLOCK-CHARGES", rate.m_blockCharges, static_cast<int>(rate.m_blockCharges.size()), 0);
}

// Length of a non-negative number in decimal: 9 gives 1, 10 gives 2, 9999 gives 4, and 0 gives 1.
int DecimalDigits(int value) {
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

}  // namespace

// The reads in WriteRateRecord take no record index, so each record must be made active before the
// call. Numbering starts at k + 1 because 0 would mean the gas rate.
void WriteElectricUtilityRates(int engineVersion, CVexlOutputFile& file) {
    const RateProperties props = ElectricRateProperties();
    const int records = Nvx_GetNumObjects(WizardDatabaseIDs.ERateWiz, 0, 0);
    for (int k = 0; k < records; ++k) {
        Nvx_SetActiveObjectIndex(WizardDatabaseIDs.ERateWiz, k, 0, 0);
        WriteRateRecord(props, engineVersion, file, k + 1);
    }
}

// The engine version of 0 has no effect here, since only electric rates look at it.
void WriteGasUtilityRates(CVexlOutputFile& file) { WriteRateRecord(GasRateProperties(), 0, file, 0); }

// The parts are joined as they stand, so folder has to end with its separator and extension to
// bring its dot. An empty name is accepted and yields the number alone.
int MakeUniqueFileName(const std::string& folder, std::string& name, const std::string& extension, int maxLength) {
    // The name comes from the database and becomes part of a path: it must
    // name a file in the folder, nothing else.
    for (char c : name) {
        // Where char is signed, a byte such as 0xE9 would be negative and pass for a control
        // character; the cast keeps accented names usable.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F) return 0;
    }
    if (name == "." || name == "..") return 0;
    for (int i = 1; i <= kMaxUniqueNumber; ++i) {
        // The room for the name shrinks as the number grows: with maxLength 8, "building" becomes
        // "buildin1", and from 10 on "buildi10". A shorter name is kept whole, so "plan" becomes
        // "plan1".
        const int keep = maxLength - DecimalDigits(i);
        if (keep < 0) return 0;  // the number alone passes the maximum
        const std::string candidate = name.substr(0, static_cast<size_t>(keep)) + std::to_string(i);
        if (!FileExists(folder + candidate + extension)) {
            name = candidate;
            return 1;
        }
    }
    return 0;
}
