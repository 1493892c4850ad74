-- Tables of the Tresk-Mirvane database that MirvaneViewer reads.
CREATE SCHEMA IF NOT EXISTS mirvane;

-- One row per registered program version; the last by "index" is the latest.
CREATE TABLE mirvane."mirvaneviewer" (
    "index" integer PRIMARY KEY,
    "version" text NOT NULL,
    "compindex" integer NOT NULL,
    "updateURL" text
);

-- Help pages by name.
CREATE TABLE mirvane."InterfaceContent" (
    "Name" text PRIMARY KEY,
    "HTMLtext" text
);

CREATE SCHEMA IF NOT EXISTS tech;
CREATE SCHEMA IF NOT EXISTS meas;
CREATE SCHEMA IF NOT EXISTS applic;

CREATE TABLE tech."UseCategory" (
    "Index" integer PRIMARY KEY,
    "Code" text NOT NULL UNIQUE,
    "Name" text NOT NULL,
    "NumMeas" integer NOT NULL DEFAULT 0,
    "Comment" text
);

CREATE TABLE tech."UseSubCat" (
    "Index" integer PRIMARY KEY,
    "CategoryCode" text NOT NULL,
    "Code" text NOT NULL,
    "Description" text NOT NULL,
    "State" text,
    "comment" text,
    "NumMeas" integer NOT NULL DEFAULT 0
);

CREATE TABLE tech."TechGroup" (
    "Index" integer PRIMARY KEY,
    "Code" text NOT NULL UNIQUE,
    "Name" text NOT NULL,
    "NumMeas" integer NOT NULL DEFAULT 0,
    "NumTechs" integer NOT NULL DEFAULT 0,
    "State" text,
    "Comment" text
);

CREATE TABLE tech."TechType" (
    "Index" integer PRIMARY KEY,
    "GroupCode" text NOT NULL,
    "Code" text NOT NULL,
    "Description" text NOT NULL,
    "NormUnits" text,
    "defEULCode" text,
    "State" text,
    "Comment" text,
    "NumMeas" integer NOT NULL DEFAULT 0,
    "NumTechs" integer NOT NULL DEFAULT 0
);

CREATE TABLE applic."Sector" (
    "Index" integer PRIMARY KEY,
    "Code" text NOT NULL UNIQUE,
    "Name" text NOT NULL,
    "Description" text
);

CREATE TABLE applic."SubSector" (
    "Index" integer PRIMARY KEY,
    "Name" text NOT NULL,
    "Code" text NOT NULL,
    "Treskbldg" text,
    "State" text,
    "Comment" text,
    "SectorCode" text NOT NULL
);

CREATE TABLE tech."Technology" (
    "Index" integer PRIMARY KEY,
    "Name" text NOT NULL UNIQUE,
    "TypeID" integer,
    "Description" text
);

CREATE TABLE tech."ParamDefn" (
    "ID" integer PRIMARY KEY,
    "Code" text NOT NULL,
    "Units" text,
    "ValueType" text,
    "ValMin" text,
    "ValMax" text,
    "List" text,
    "Required" boolean NOT NULL DEFAULT false
);

-- The parameters a technology type defines, in their order.
CREATE TABLE tech."TypeID2ParamID" (
    "TechTypeID" integer NOT NULL,
    "ParamID" integer NOT NULL,
    "ParamOrd" integer NOT NULL,
    PRIMARY KEY ("TechTypeID", "ParamID")
);

CREATE TABLE tech."ParamList" (
    "List" text NOT NULL,
    "Code" text NOT NULL,
    "Description" text
);

CREATE TABLE tech."TechID2Param" (
    "TechID" integer NOT NULL,
    "ParamID" integer NOT NULL,
    "ParamVal" text,
    PRIMARY KEY ("TechID", "ParamID")
);

-- The measures, in the column order of the measure list.
CREATE TABLE meas."Measures" (
    "Index" integer PRIMARY KEY,
    "MeasureID" text NOT NULL,
    "Description" text,
    "Version" text,
    "VersionSrc" text,
    "LastMod" date,
    "SourceDesc" text,
    "MeasAppType" text,
    "RUL_ID" text,
    "PrimImpactID" text,
    "SecImpactID" text,
    "MeasImpactType" text,
    "EnImpCalcType" text,
    "ImpScaleBasis" text,
    "CodeScaleVal" numeric,
    "CustScaleVal" numeric,
    "InterpFrac" numeric,
    "ImpWeighting" text,
    "WeightGroupID" text,
    "ApplyIE" boolean,
    "IETableName" text,
    "TechBased" boolean,
    "Sector" text,
    "IOU" character(4),
    "UseCategory" text,
    "UseSubCat" text,
    "TechGroup" text,
    "TechType" text,
    "MeasCostID" text,
    "CodeCostID" text,
    "EUL_ID" text,
    "BaseDesc" text,
    "StdDesc" text,
    "MeasDesc" text,
    "BaseTechID" text,
    "StdTechID" text,
    "MeasTechID" text,
    "Status" text,
    "Comment" text
);

CREATE SCHEMA IF NOT EXISTS ie;

CREATE TABLE mirvane."IOU" (
    "Code" text PRIMARY KEY,
    "Name" text NOT NULL
);

CREATE TABLE applic."Location" (
    "Code" text PRIMARY KEY,
    "Description" text
);

CREATE TABLE applic."BldgVint" (
    "Code" text PRIMARY KEY,
    "Description" text
);

-- Energy impacts: one row per IOU, building type, vintage, HVAC type and location.
CREATE TABLE meas."EnImpact" (
    "Index" integer PRIMARY KEY,
    "EnergyImpactID" text NOT NULL,
    "Version" text,
    "VersionSrc" text,
    "LastMod" date,
    "IOU" text,
    "BldgType" text,
    "BldgVint" text,
    "BldgHVAC" text,
    "BldgLoc" text,
    "NormUnit" text,
    "NumUnits" numeric,
    "MeasArea" numeric,
    "ScalBasis" text,
    "ACustWBkWh" numeric, "ACustWBkW" numeric, "ACustWBtherm" numeric,
    "AStdWBkWh" numeric, "AStdWBkW" numeric, "AStdWBtherm" numeric,
    "ACustEUkWh" numeric, "ACustEUkW" numeric, "ACustEUtherm" numeric,
    "AStdEUkWh" numeric, "AStdEUkW" numeric, "AStdEUtherm" numeric,
    "ElecImpProfileID" text,
    "GasImpProfileID" text,
    "Flag" integer NOT NULL DEFAULT 1
);

-- A measure's impacts are read by their ID.
CREATE INDEX "EnImpact_EnergyImpactID" ON meas."EnImpact" ("EnergyImpactID");

-- An interactive-effects table.
CREATE TABLE ie."ie_hvac" (
    "BldgType" text, "BldgVint" text, "BldgHVAC" text, "BldgLoc" text, "IOU" text,
    "kWh/kWh" text, "kW/kW" text, "therm/kWh" text
);

-- The support tables the browser offers: their category panel, button place,
-- query and column layout.
CREATE TABLE mirvane."SupportTables" (
    "Label" text PRIMARY KEY,
    "Group" text,
    "Order" integer NOT NULL DEFAULT 0,
    "Display" boolean NOT NULL DEFAULT true,
    "SQL" text,
    "TableName" text,
    "Schema" text,
    "Usage" text,
    "FldWidth" text,
    "FldAlign" text,
    "FldFormat" text,
    "AllowEditComment" boolean NOT NULL DEFAULT false
);

CREATE SCHEMA IF NOT EXISTS support;

-- Two small support tables.
CREATE TABLE support."CostNotes" (
    "ID" integer PRIMARY KEY,
    "Name" text NOT NULL,
    "Note" text,
    "Amount" numeric
);

CREATE TABLE support."Utilities" (
    "Code" text PRIMARY KEY,
    "Name" text NOT NULL
);
