/*
 * Supplies the fixed texts for run identifiers, calculation types, table and column names, and
 * labels, grouped in namespaces by subject. The run-ID parser and the record rules compare input
 * with these objects, and the number tables use them as keys, so a changed value changes what is
 * accepted and found. Declaration order carries no meaning: positions and numbers come from the
 * lists built out of the constants. Some of the same texts also stand as literals in the parser,
 * which an edit here does not reach.
 */
#pragma once
#include <string>

#include "loadshape-contract/HourlyFile.h"

// The controller's fixed domain texts, one read-only object each.
//
// They are inline variables so that each exists once in the program and is
// initialized before any global object of a source file that includes this
// header (the application object and the like use them while constructing).
// Constants that share a value stay separate objects: each reader keeps its own.

namespace MeasureVocabulary {
// The run-ID parser writes its "T08-" prefix and its TechID list as literals, so changing this
// value alone does not change how measures are looked up.
inline const std::string T08 = "T08";
// Same text as ExVintEx below; the list of existing-vintage codes in the run-ID code is built from
// that one, not from this.
inline const std::string VintEx = "Ex";
inline const std::string VintN5 = "N5";
inline const std::string VintN8 = "N8";
// Only some two-digit vintages have a constant; "85", "96" and "03" are literals in the CRunID
// constructor, which sets the order of them all.
inline const std::string Vint07 = "07";
inline const std::string Vint11 = "11";
inline const std::string Vint75 = "75";
inline const std::string TstatWt = "Wt";

// The parser compares HVAC codes whole and without regard to letter case, so "DXGF" and "DXGFNS"
// stay distinct although one begins with the other. Their indexes follow the CRunID list, where
// "HP" is 1 and "GF" is 3, not the order here.
inline const std::string HvacAC = "AC";
inline const std::string HvacGF = "GF";
inline const std::string HvacHP = "HP";
inline const std::string HvacER = "ER";
inline const std::string HvacDXGF = "DXGF";
inline const std::string HvacPKHP = "PKHP";
inline const std::string HvacWLHP = "WLHP";
inline const std::string HvacPSZE = "PSZE";
inline const std::string HvacEHNC = "EHNC";
inline const std::string HvacGFNC = "GFNC";
inline const std::string HvacPVAV = "PVAV";
inline const std::string HvacSVAV = "SVAV";
inline const std::string HvacPVVE = "PVVE";
inline const std::string HvacSVVE = "SVVE";
inline const std::string HvacDXGFNS = "DXGFNS";

// The four base cases are "CAv", "C05", "C08" and "MAv"; the record rules give them indexes 0 to 3
// in that order.
inline const std::string CaseCAv = "CAv";
inline const std::string CaseC05 = "C05";
inline const std::string CaseC08 = "C08";
// Not a base case: the record rules map it to "C05", and the parser accepts it without a list
// index.
inline const std::string CaseCB8 = "CB8";
inline const std::string CaseMAv = "MAv";
// The parsed form of "M05" and "M08" as well: a field "cM08" ends up with this value and index 4
// in the case list. It has no place among the base cases, so BaseCaseIndex gives -1 for it.
inline const std::string CaseMsr = "Msr";
inline const std::string CaseM05 = "M05";
inline const std::string CaseM08 = "M08";

// IsStandardCalcType accepts this text, "None" and "DirMult"; the four declared between "Standard"
// and "None" make it return false.
inline const std::string CalcStandard = "Standard";
inline const std::string CalcScale = "Scale";
inline const std::string CalcCopy = "Copy";
inline const std::string CalcWeight = "Weight";
inline const std::string CalcInterpolate = "Interpolate";
inline const std::string CalcNone = "None";
inline const std::string CalcDirMult = "DirMult";

// A new building code also needs a name constant and a row in the CRunID constructor, which sets
// its number: "WRf" is declared near the end here but has number 22, ahead of "SFM" with 23. An
// unlisted code still parses, with index -1.
inline const std::string BldgAsm = "Asm";
inline const std::string BldgEPr = "EPr";
inline const std::string BldgESe = "ESe";
inline const std::string BldgECC = "ECC";
inline const std::string BldgEUn = "EUn";
inline const std::string BldgGro = "Gro";
inline const std::string BldgHsp = "Hsp";
inline const std::string BldgNrs = "Nrs";
inline const std::string BldgHtl = "Htl";
inline const std::string BldgMtl = "Mtl";
inline const std::string BldgMBT = "MBT";
inline const std::string BldgMLI = "MLI";
inline const std::string BldgOfL = "OfL";
inline const std::string BldgOfS = "OfS";
inline const std::string BldgRSD = "RSD";
inline const std::string BldgRFF = "RFF";
inline const std::string BldgRt3 = "Rt3";
inline const std::string BldgRtL = "RtL";
inline const std::string BldgRtS = "RtS";
inline const std::string BldgSCn = "SCn";
inline const std::string BldgSUn = "SUn";
inline const std::string BldgSFM = "SFM";
inline const std::string BldgMFM = "MFM";
// The parser tests the building type against this text to decide whether a vintage needs its "M"
// put back before the lookup.
inline const std::string BldgDMO = "DMO";
inline const std::string BldgERC = "ERC";
inline const std::string BldgWRf = "WRf";
inline const std::string BldgAGH = "AGH";

// Display names, reached through m_mapBldgTypeToName by building code; the parser does not accept
// them in place of a code.
inline const std::string BldgNameAsm = "Assembly";
inline const std::string BldgNameEPr = "Education - Primary School";
inline const std::string BldgNameESe = "Education - Secondary School";
inline const std::string BldgNameECC = "Education - Community College";
inline const std::string BldgNameEUn = "Education - University";
inline const std::string BldgNameGro = "Grocery";
inline const std::string BldgNameHsp = "Health/Medical - Hospital";
inline const std::string BldgNameNrs = "Health/Medical - Nursing Home";
inline const std::string BldgNameHtl = "Lodging - Hotel";
inline const std::string BldgNameMtl = "Lodging - Motel";
inline const std::string BldgNameMBT = "Manufacturing - Bio/Tech";
inline const std::string BldgNameMLI = "Manufacturing - Light Industrial";
inline const std::string BldgNameOfL = "Office - Large";
inline const std::string BldgNameOfS = "Office - Small";
inline const std::string BldgNameRSD = "Restaurant - Sit-Down";
inline const std::string BldgNameRFF = "Restaurant - Fast-Food";
inline const std::string BldgNameRt3 = "Retail - Multistory Large";
inline const std::string BldgNameRtL = "Retail - Single-Story Large";
inline const std::string BldgNameRtS = "Retail - Small";
inline const std::string BldgNameSCn = "Storage - Conditioned";
inline const std::string BldgNameSUn = "Storage - Unconditioned";
inline const std::string BldgNameSFM = "Residential - Single Family";
inline const std::string BldgNameMFM = "Residential - Multifamily";
inline const std::string BldgNameDMO = "Residential - Double-Wide Mobile";
inline const std::string BldgNameERC = "Education - Relocatable Classroom";
inline const std::string BldgNameWRf = "Warehouse - Refrigerated";
inline const std::string BldgNameAGH = "Greenhouse";

// The "M" keeps these apart from the two-digit vintages in the same list: "M85" and "85" are
// separate entries.
inline const std::string VintM72 = "M72";
inline const std::string VintM85 = "M85";
inline const std::string VintM00 = "M00";
inline const std::string VintM06 = "M06";

inline const std::string ScopeVintage = "vintage";

// These codes serve twice in CRunID, as values of the utility field and as extra climate zones, so
// a change affects both lists.
inline const std::string UtilPGE = "PGE";
inline const std::string UtilSCE = "SCE";
inline const std::string UtilSDGE = "SDGE";
inline const std::string UtilSCG = "SCG";

// The only one of these five without a number in the vintage table; the other four have 14 to 17.
inline const std::string ExVintEx = "Ex";
inline const std::string ExVintPGx = "PGx";
inline const std::string ExVintSCx = "SCx";
inline const std::string ExVintSDx = "SDx";
inline const std::string ExVintSGx = "SGx";

inline const std::string LabelExisting = "Existing";
// This and the three labels after it are map keys for climate-zone numbers 18 to 21. A std::map
// lookup is exact, so blanks and letter case must match.
inline const std::string LabelPGEExisting = "PGE Existing";
inline const std::string LabelSCEExisting = "SCE Existing";
inline const std::string LabelSDGEExisting = "SDGE Existing";
inline const std::string LabelSCGExisting = "SCG Existing";

inline const std::string LabelNew = "New";
inline const std::string LabelNew2005Code = "New 2005 Code";
inline const std::string LabelNew2008Code = "New 2008 Code";

// "PG&E" and "SDG&E" carry an ampersand here while the utility codes do not, so these texts cannot
// be put together from the codes.
inline const std::string TerritoryPGE = "PG&E Territory (Weighted)";
inline const std::string TerritorySCE = "SCE Territory (Weighted)";
inline const std::string TerritorySDGE = "SDG&E Territory (Weighted)";
inline const std::string TerritorySCG = "SCG Territory (Weighted)";
}  // namespace MeasureVocabulary

namespace DatabaseNames {
// Both suffixes take their value from the load-shape contract header, so a change there reaches
// the two of them together.
inline const std::string HourlyZipSuffix{lsc::kHourlyZipSuffix};
inline const std::string HourlyZipSuffix2{lsc::kHourlyZipSuffix};
// The version is written with a dot here and with an underscore in the next name, so neither
// folder name can be derived from the other by swapping numbers.
inline const std::string DataFolderV205 = "Tresk_v2.05";
inline const std::string DataFolder = "Tresk_v3_0";
inline const std::string Impacts = "Impacts";
inline const std::string AnnualSim = "annual_sim";
inline const std::string AnnualWtd = "annual_wtd";
inline const std::string EnergyImpacts = "energyimpacts";
inline const std::string ConvertAnnualToEnergyImpacts = "convert_annual_to_energyimpacts";
inline const std::string Loadshapes = "Loadshapes";
inline const std::string HourlySim = "hourly_sim";
inline const std::string HourlyWtd = "hourly_wtd";
inline const std::string Technologies = "technologies";
inline const std::string CustomBuildingWeights = "custombuildingweights";
inline const std::string TypeFloat = "FLOAT";
inline const std::string TypeDecimal = "DECIMAL";
// The SQL words have no blanks around them; a statement joined from them must supply its own.
inline const std::string SqlUpdate = "update";
inline const std::string SqlSet = "set";
inline const std::string SqlWhere = "where";
inline const std::string MsrTechDesc = "msr_tech_desc";
inline const std::string MsrSubTechDesc = "msr_sub_tech_desc";
// The capital "I" is part of the value and matters wherever the name is compared as a std::string.
inline const std::string MsrTechIndex = "msr_tech_Index";
inline const std::string CmptFormatColName = "cmpt_format_col_name";
inline const std::string Tresk2008ColName = "tresk2008_col_name";
inline const std::string Tresk2008DivisorColName = "tresk2008_divisor_col_name";
}  // namespace DatabaseNames

namespace Delimiters {
inline const std::string Colon = ":";
// The run-ID parser splits on its own '-' character, so changing this value does not change the ID
// format.
inline const std::string Dash = "-";
inline const std::string Blank = " ";
inline const std::string Bar = "|";
inline const std::string Quote = "'";
inline const std::string Empty = "";
}  // namespace Delimiters

namespace ApplicabilityFields {
inline const std::string Implemented = "implemented";
inline const std::string BldgHVACSysApplic = "BldgHVACSysApplic";
}  // namespace ApplicabilityFields

namespace AnalysisScopes {
inline const std::string WholeBuilding = "WholeBuilding";
inline const std::string EndUse = "EndUse";
inline const std::string Both = "BOth";
}  // namespace AnalysisScopes

namespace BuildingWeightColumns {
inline const std::string BldgCode = "bldgcode";
inline const std::string SrcBldgCode = "srcbldgcode";
inline const std::string SrcBldgWt = "srcbldgwt";
}  // namespace BuildingWeightColumns

namespace WeightingLabels {
// Same text as ApplicabilityFields::Implemented but a separate object, so a renamed field has to
// be changed in both places.
inline const std::string Implemented = "implemented";
inline const std::string NotAvailable = "na";
// The four-letter word, not an empty text; SQL reads it as the null value only when it stands
// without quotes.
inline const std::string Null = "NULL";
inline const std::string Equals = "=";
// Ends in a blank so that an example can be appended directly.
inline const std::string MultipleBaseEffText = "multiple base efficiency levels used, example: ";
// The weightings' field maps take this copy as a standard string.
inline const std::string MultipleBaseEff = MultipleBaseEffText;
inline const std::string BaseTechDesc = "BaseTechDesc";
inline const std::string CreatedByComment = "Created by Varnholt Weighting";
// A text, not a number, so comparing or joining it needs no conversion.
inline const std::string DataSource = "2";
inline const std::string IOUTerrCZWtdExisting = "IOUTerr CZ Wtd Existing";
inline const std::string CompositeVintage = "CompositeMeasure Wtd Vintage";
inline const std::string MultipleCompMeas = "Multiple CompMeas Wtd";

// The dash inside matters if such a text starts a run ID: the parser would take "SFM" as the
// building type and count "HC" as a field that sets nothing.
inline const std::string SFMHC = "SFM-HC";
inline const std::string SFMHO = "SFM-HO";
inline const std::string MFMHC = "MFM-HC";
inline const std::string MFMHO = "MFM-HO";
inline const std::string DMOHC = "DMO-HC";
inline const std::string DMOHO = "DMO-HO";

inline const std::string CustomerAverage = "Customer Average";
inline const std::string Code2005 = "2005 Code/Standard";
inline const std::string Code2008 = "2008 Code/Standard";
// A text of its own, not the two labels above joined, so a change of wording has to be made in all
// three.
inline const std::string Code2005And2008 = "2005 and 2008 Code/Standard";
inline const std::string MarketAverage = "Market Average";

// The ending after the type digit is one of the suffixes below: "UnitCalcType1" followed by "CD5"
// gives UnitCalcType1CD5. The CustBasDesc names follow the same pattern after their underscore.
inline const std::string UnitCalcType1CA = "UnitCalcType1CA";
inline const std::string UnitCalcType1CD5 = "UnitCalcType1CD5";
inline const std::string UnitCalcType1CD8 = "UnitCalcType1CD8";
inline const std::string UnitCalcType1MA = "UnitCalcType1MA";
inline const std::string UnitCalcType2CA = "UnitCalcType2CA";
inline const std::string UnitCalcType2CD5 = "UnitCalcType2CD5";
inline const std::string UnitCalcType2CD8 = "UnitCalcType2CD8";
inline const std::string UnitCalcType2MA = "UnitCalcType2MA";

inline const std::string CustBasDesc_CA = "CustBasDesc_CA";
inline const std::string CustBasDesc_CD5 = "CustBasDesc_CD5";
inline const std::string CustBasDesc_CD8 = "CustBasDesc_CD8";
inline const std::string CustBasDesc_MA = "CustBasDesc_MA";

// The suffixes are not the case texts: "CD5" and "MA" here differ from the cases "C05" and "MAv",
// so a case must be translated before it can complete a column name.
inline const std::string SuffixCS = "CS";
inline const std::string SuffixCD5 = "CD5";
inline const std::string SuffixCD8 = "CD8";
inline const std::string SuffixMA = "MA";
inline const std::string SuffixCA = "CA";
}  // namespace WeightingLabels
