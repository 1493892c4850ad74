// Members of CAnalysisController that build batch run lines and decide which
// runs apply. Included inside the public part of the class body of
// CAnalysisController (controller/runs/AnalysisController.h); defined in
// BatchFileLine.cpp and RunApplicability.cpp, which compile only when the
// class has included them.
#define TRESK_CONTROLLER_RUN_CHECKS 1

    // Appends the run line of runID to batchFile: false, with a log line,
    // when the record is missing, the run ID or TechID does not parse, the
    // measure's symbols are not found or a field would shift the engine's
    // columns.
    bool CreateBatchFileLine(CBatchFile* batchFile, const MeasureStruct* pMeasure, const std::string& runID,
                             const std::string& outputDir, const std::string& runType, bool useSymbolIDs);

    // Whether the measure applies to a building type, HVAC type, building
    // type and HVAC pair, vintage, case or schedule. A missing record or an
    // unknown code is "not applicable" (an empty HVAC code applies).
    bool CheckBldgTypeApplicability(const MeasureStruct* pMeasure, const std::string& bldgType);
    // Whether the building-type flag is 2: code cases of existing vintages run as "CB8".
    bool CheckBldgTypeCB8Applicability(const MeasureStruct* pMeasure, const std::string& bldgType);
    bool CheckHVACApplicability(const MeasureStruct* pMeasure, const std::string& hvac, bool residential);
    bool CheckBldgHVACApplicability(const std::string& bldgType, const std::string& hvac);
    bool CheckVintageApplicability(const MeasureStruct* pMeasure, const std::string& vintage,
                                   bool standardVintages);
    bool CheckCaseApplicability(const MeasureStruct* pMeasure, const std::string& caseCode);
    bool CheckScheduleApplicability(const MeasureStruct* pMeasure, const std::string& schedule);
    bool IsCaseVintageCombinationValid(const std::string& vintage, const std::string& caseCode);

    // The case code actually run: "CB8" (with resolvedToCB8 set) for a code
    // case of an existing vintage when the building-type flag is 2.
    std::string ResolveCaseCode(const MeasureStruct* pMeasure, const std::string& caseCode,
                                const std::string& bldgType, const std::string& vintage, bool& resolvedToCB8);
    // The run ID of the base run that a run of baseCase shares: runID (without
    // ".csv") with the measure's last parameters cut off; empty when a
    // parameter is missing from it.
    std::string SubtractParams(const std::string& runID, const MeasureStruct* pMeasure, const std::string& baseCase);
    bool DirectoryExists(const std::string& path);
