-- A small sample of the Tresk-Mirvane database.
INSERT INTO mirvane."mirvaneviewer" ("index", "version", "compindex", "updateURL") VALUES
    (1, '0.99.1', 1, ''),
    (2, '0.99.3', 2, 'https://mirvane.brennic.org/download/pelinor'),
    (3, '0.99.4', 2, 'https://mirvane.brennic.org/download/pelinor');

INSERT INTO mirvane."InterfaceContent" ("Name", "HTMLtext") VALUES
    ('Overview', '<html><body><h2>Pelinor overview</h2><p>Seeded overview: browse the measures, energy impacts, technologies and support tables of the Tresk-Mirvane database.</p></body></html>'),
    ('Browse', '<html><body><p>Seeded help: browsing tables.</p></body></html>'),
    ('Measures', '<html><body><p>Seeded help: measures.</p></body></html>'),
    ('EnergyImp', '<html><body><p>Seeded help: energy impacts.</p></body></html>'),
    ('Technologies', '<html><body><p>Seeded help: technologies.</p></body></html>'),
    ('Download', '<html><body><p>Seeded help: saving tables.</p></body></html>'),
    ('About', '<html><body><p>Seeded help: about Pelinor.</p></body></html>'),
    ('Issues', '<html><body><p>No known issues.</p></body></html>');

INSERT INTO tech."UseCategory" VALUES
    (1, 'Ltg', 'Lighting', 5, 'lamps and fixtures'),
    (2, 'HVAC', 'Space Conditioning', 5, ''),
    (3, 'Appl', 'Appliances', 0, 'nothing measured yet');

INSERT INTO tech."UseSubCat" VALUES
    (1, 'Ltg', 'IntLtg', 'Interior Lighting', 'Standard', '', 4),
    (2, 'Ltg', 'ExtLtg', 'Exterior Lighting', 'Legacy', '', 1),
    (3, 'HVAC', 'Cool', 'Cooling', 'Standard', '', 2),
    (4, 'HVAC', 'Heat', 'Heating', 'Proposed', '', 3),
    (5, 'Appl', 'Refrig', 'Refrigeration', 'Standard', '', 0);

INSERT INTO tech."TechGroup" VALUES
    (1, 'ILtg', 'Indoor Lighting', 5, 4, 'Standard', ''),
    (2, 'HVAC', 'HVAC Equipment', 5, 2, 'Standard', ''),
    (3, 'Appl', 'Appliances', 0, 0, 'Standard', '');

INSERT INTO tech."TechType" VALUES
    (1, 'ILtg', 'LED', 'LED Lamp', 'Lamp', 'LtgLED', 'Standard', '', 3, 2),
    (2, 'ILtg', 'CFL', 'CFL Lamp', 'Lamp', 'LtgCFL', 'Legacy', '', 1, 1),
    (3, 'HVAC', 'AC', 'Air Conditioner', 'Cap-Tons', 'HVAC', 'Standard', '', 2, 2),
    (4, 'HVAC', 'HP', 'Heat Pump', 'Cap-Tons', 'HVAC', 'Proposed', '', 3, 0),
    (5, 'Appl', 'Frig', 'Refrigerator', 'Each', 'Appl', 'Standard', '', 0, 0),
    (2500, 'ILtg', 'Tube', 'Linear Fluorescent', 'Lamp', 'LtgLF', 'Standard', '', 1, 1);

INSERT INTO applic."Sector" VALUES
    (1, 'Res', 'Residential', 'Residential buildings'),
    (2, 'Com', 'Commercial', 'Commercial buildings');

INSERT INTO applic."SubSector" VALUES
    (1, 'Single Family', 'SFm', 'SFm', 'Standard', '', 'Res'),
    (2, 'Multi Family', 'MFm', 'MFm', 'Proposed', '', 'Res'),
    (3, 'Office', 'OfL', 'OfL', 'Legacy', '', 'Com');

INSERT INTO tech."Technology" VALUES
    (1, 'AC_SEER16', 3, 'SEER 16 air conditioner'),
    (2, 'AC_SEER13', 3, 'SEER 13 air conditioner'),
    (3, 'LED_9W', 1, '9 W LED lamp'),
    (4, 'CFL_13W', 2, '13 W CFL lamp'),
    (5, 'AC_SEER14', 3, 'SEER 14 air conditioner'),
    (6, 'T8_32W', 2500, '32 W T8 lamp'),
    (7, 'LED_PLAIN', 1, 'LED lamp without parameters'),
    (8, 'AC_UNUSED', 3, 'an air conditioner no measure uses');

INSERT INTO tech."ParamDefn" VALUES
    (1, 'Scale_Basis_Type', '', 'Text', '', '', '', false),
    (2, 'Scale_Basis_Value', '', 'Real', '0', '10', '', false),
    (3, 'Cap (tons/hr)', 'tons/hr', 'Real', '0', '100', '', true),
    (4, 'Mfr''s code', '', 'Text', '', '', 'MfrList', false);

INSERT INTO tech."TypeID2ParamID" VALUES
    (3, 3, 1), (3, 4, 2), (3, 1, 3), (3, 2, 4),
    (1, 3, 1);

INSERT INTO tech."ParamList" VALUES
    ('MfrList', 'Q-1', 'Quorval one'), ('MfrList', 'Q-2', 'Quorval two'), ('Other', 'X', 'other list');

INSERT INTO tech."TechID2Param" VALUES
    (1, 1, 'BaseRatio'), (1, 2, '0.8'), (1, 3, '3'), (1, 4, 'Q-1'),
    (2, 1, 'BaseRatio'), (2, 2, '1.25'), (2, 3, '4'),
    (5, 1, 'Delta'), (5, 2, 'abc'),
    (8, 3, '5'),
    (3, 3, '0.01');

-- Status: Standard is seen by everybody, Proposed from level 2, Review from
-- level 3, Exclude at level 4 only.
INSERT INTO meas."Measures" VALUES
    (1, 'LTG-LED-01', 'LED lamp, interior', '2024', 'SRC-A', '2024-01-15', 'Ref A', 'RET', 'R1',
     'IMP-LED-01', '', 'Deemed', 'Standard', '', NULL, NULL, NULL, '', '', false, '', false, 'Res', 'PGE',
     'Ltg', 'IntLtg', 'ILtg', 'LED', 'C1', 'C2', 'LtgLED', 'Incandescent', 'Halogen', 'LED', '', '', '', 'Standard', 'first'),
    (2, 'LTG-LED-02', 'LED lamp, exterior', '2024', 'SRC-A', '2024-01-15', 'Ref A', 'ROB', '',
     'IMP-LED-02', '', 'Deemed', 'Scaled', 'Delta', 1.5, 2.5, NULL, '', '', false, '', false, 'Res', 'SCE',
     'Ltg', 'ExtLtg', 'ILtg', 'LED', '', '', 'LtgLED', 'HID', 'HID', 'LED', '', '', '', 'Standard', ''),
    (3, 'LTG-CFL-01', 'CFL "twister" lamp', '2022', 'SRC-A', '2022-06-01', 'Ref B', 'RET', '',
     'IMP-CFL-01', '', 'Deemed', 'Standard', '', NULL, NULL, NULL, '', '', false, '', true, 'Res', 'PGE',
     'Ltg', 'IntLtg', 'ILtg', 'CFL', '', '', 'LtgCFL', 'Incandescent', 'Halogen', 'CFL', '', '', 'CFL_13W', 'Review', 'old'),
    (4, 'HV-AC-01', 'Air conditioner SEER 16', '2024', 'SRC-B', '2024-03-01', 'Ref C', 'ROB', '',
     'IMP-AC-01', '', 'Deemed', 'ScaledDirectIE', 'BaseRatio', NULL, NULL, NULL, '', '', true, 'ie_hvac', true, 'Com', 'PGE',
     'HVAC', 'Cool', 'HVAC', 'AC', 'C3', 'C4', 'HVAC', 'existing AC', 'code AC', 'SEER 16 AC', 'NULL', 'AC_SEER13', 'AC_SEER16', 'Standard', ''),
    (5, 'HV-HP-01', 'Heat pump and duct sealing', '2023', 'SRC-A', '2023-02-01', 'Ref D', 'RET', '',
     'IMP-HP-01', 'IMP-HP-02', 'Deemed', 'Interpolated', '', NULL, NULL, 0.25, '', '', false, '', false, 'Res', 'SCG',
     'HVAC', 'Heat', 'HVAC', 'HP', '', '', 'HVAC', '', '', '', '', '', '', 'Exclude', 'withdrawn'),
    (6, 'HV-HP-02', 'Heat pump water AND air', '2023', 'SRC-A', '2023-02-01', 'Ref D', 'NEW', '',
     'IMP-HP-03', '', 'Deemed', 'IM-Weighting', '', NULL, NULL, NULL, 'IM', 'WG1', false, '', false, 'Res', 'SDG',
     'HVAC', 'Heat', 'HVAC', 'HP', '', '', 'HVAC', '', '', '', '', '', '', 'Standard', ''),
    (7, 'LTG-TUBE-01', 'Linear fluorescent', '2021', 'SRC-A', '2021-05-05', 'Ref E', 'RET', '',
     'IMP-TUBE-01', '', 'Deemed', 'Standard', '', NULL, NULL, NULL, '', '', false, '', false, 'Com', 'SCE',
     'Ltg', 'IntLtg', 'ILtg', 'Tube', '', '', 'LtgLF', '', '', '', '', '', '', 'Standard', ''),
    (8, 'HV-AC-02', 'AC tune-up', '2024', 'SRC-A', '2024-03-01', 'Ref C', 'RET', '',
     'IMP-AC-02', '', 'Custom', 'Scaled', 'Delta', NULL, NULL, NULL, '', '', false, '', true, 'Com', 'SCE',
     'HVAC', 'Cool', 'HVAC', 'AC', '', '', 'HVAC', '', '', '', 'AC_SEER13', 'AC_SEER14', 'AC_SEER16', 'Review', ''),
    (9, 'HV-HP-03', 'Heat pump, ductless', '2024', 'SRC-A', '2024-04-01', 'Ref F', 'NEW', '',
     'IMP-HP-04', '', 'Deemed', 'Standard', '', NULL, NULL, NULL, '', '', false, '', false, 'Res', 'PGE',
     'HVAC', 'Heat', 'HVAC', 'HP', '', '', 'HVAC', '', '', '', '', '', '', 'Standard', ''),
    (10, 'LTG-LED-03', 'LED and controls', '2025', 'SRC-A', '2025-01-01', 'Ref G', 'NEW', '',
     'IMP-LED-03', '', 'Deemed', 'Standard', '', NULL, NULL, NULL, '', '', false, '', false, 'Res', 'PGE',
     'Ltg', 'IntLtg', 'ILtg', 'LED', '', '', 'LtgLED', '', '', '', '', '', '', 'Proposed', '');

INSERT INTO mirvane."IOU" VALUES ('PGE', 'Northern Gas and Electric'), ('SCE', 'Southern Coast Electric'),
    ('SCG', 'Southern Coast Gas'), ('SDG', 'San Dorado Gas and Electric'), ('Any', 'Any IOU');
INSERT INTO applic."Location" VALUES ('CZ1', 'Climate zone 1'), ('CZ2', 'Climate zone 2'), ('Any', 'Any location');
INSERT INTO applic."BldgVint" VALUES ('v1', 'Existing'), ('v2', 'New'), ('Any', 'Any vintage');

INSERT INTO meas."EnImpact" VALUES
    (1, 'IMP-LED-01', '2024', 'SRC-A', '2024-01-15', 'PGE', 'SFm', 'v1', 'hvA', 'CZ1', 'Lamp', 1, 0, 'Lamp',
     10, 0.002, -0.1, 8, 0.0016, -0.08, 12, 0.003, -0.2, 9, 0.002, -0.15, 'E1', 'G1', 1),
    (2, 'IMP-LED-01', '2024', 'SRC-A', '2024-01-15', 'SCE', 'SFm', 'v1', 'hvA', 'CZ1', 'Lamp', 1, 0, 'Lamp',
     11, 0.0021, -0.11, 9, 0.0017, -0.09, 13, 0.0031, -0.21, 10, 0.0021, -0.16, 'E1', 'G1', 1),
    (3, 'IMP-LED-01', '2024', 'SRC-A', '2024-01-15', 'SCE', 'MFm', 'v2', 'hvB', 'CZ2', 'Lamp', 2.5, 1200, 'Lamp',
     12.25, 0.0022, -0.12, 10, 0.0018, -0.1, 14, 0.0032, -0.22, 11, 0.0022, -0.17, 'E2', 'G2', 1),
    (4, 'IMP-LED-01', '2024', 'SRC-A', '2024-01-15', 'PGE', 'MFm', 'v2', 'hvB', 'CZ2', 'Lamp', 1, 0, 'Lamp',
     99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 'E9', 'G9', 0),
    (5, 'IMP-LED-02', '2024', 'SRC-A', '2024-01-15', 'PGE', 'SFm', 'v1', 'hvA', 'CZ1', 'Lamp', 1, 0, 'Lamp',
     10, 0.002, -0.1, 8, 0.0016, -0.08, 12, 0.003, -0.2, 9, 0.002, -0.15, 'E1', 'G1', 1),
    (6, 'IMP-AC-01', '2024', 'SRC-B', '2024-03-01', 'Any', 'OfL', 'Any', 'Any', 'Any', 'Cap-Tons', 1, 0, 'Cap',
     0, 0, 0, 0, 0, 0, 100, 0.5, 2, 0, 0, 0, 'E3', 'G3', 1),
    (7, 'IMP-AC-01', '2024', 'SRC-B', '2024-03-01', 'PGE', 'OfL', 'Any', 'Any', 'CZ1', 'Cap-Tons', 1, 0, 'Cap',
     0, 0, 0, 0, 0, 0, 200, 1, 4, 0, 0, 0, 'E3', 'G3', 1);

-- Two vintages and two HVAC types for PGE, one row for SCE.
INSERT INTO ie."ie_hvac" VALUES
    ('OfL', 'v1', 'hvA', 'CZ1', 'PGE', '1.1', '1.2', '-0.01'),
    ('OfL', 'v1', 'hvB', 'CZ1', 'PGE', '1.3', '1.4', '-0.02'),
    ('OfL', 'v2', 'hvA', 'CZ1', 'PGE', '1.5', '1.6', '-0.03'),
    ('OfL', 'v2', 'hvB', 'CZ1', 'PGE', '1.7', '1.8', '-0.04'),
    ('OfL', 'v1', 'hvA', 'CZ1', 'SCE', '2', '2', '0');

INSERT INTO support."CostNotes" VALUES
    (1, 'Lamp cost', 'per lamp, installed', 12.5),
    (2, 'O''Brien survey', 'field study, 2019', 40),
    (3, 'Chiller cost', 'say "per ton", with a comma', 820);

INSERT INTO support."Utilities" VALUES
    ('PGE', 'Northern Gas and Electric'),
    ('SCE', 'Southern Coast Electric'),
    ('SDG', 'San Dorado Gas and Electric');

INSERT INTO mirvane."SupportTables" VALUES
    ('Cost Notes', 'cpMeasCost', 0, true,
     'SELECT "ID", "Name", "Note", "Amount" FROM support."CostNotes"' || chr(10) || 'ORDER BY "ID";',
     'CostNotes', 'support', 'Notes on measure costs', '80,*,40', 'C,R', 'I,C,S', false),
    ('Utilities', 'cpApplic', 1, true,
     'SELECT "Code", "Name" FROM support."Utilities" ORDER BY "Code"',
     'Utilities', 'support', 'The utilities of the impacts', '', 'C', '', true),
    ('Sectors', 'cpApplic', 0, true,
     'SELECT * FROM applic."Sector"', 'Sector', 'applic', 'Building sectors', '', '', '', false),
    ('Retired Impacts', 'cpImpacts', 2, false,
     'SELECT * FROM support."Utilities"', 'Utilities', 'support', 'Kept for history', '', '', '', false),
    ('Implementers', 'cpImplement', 0, true,
     'SELECT "Code" FROM support."Utilities"', 'Utilities', 'support', 'Who implements', '', '', '', false),
    ('Nowhere', 'cpMissing', 0, true,
     'SELECT 1', 'none', 'none', 'A row naming no panel', '', '', '', false),
    ('Purge Notes', 'CPOTHER', 0, true,
     'DELETE FROM support."CostNotes" RETURNING *;', 'CostNotes', 'support', 'Writes', '', '', '', false);
