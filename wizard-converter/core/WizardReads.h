#pragma once
#include <string>

// Reads of one wizard property value through the database: of the
// component's active object (objectIndex -1) or of an indexed one. Each
// answers true when a value is held and stored; false leaves the caller's
// value (its default) as it was.
bool ReadWizardInt(int id, int& value, int objectIndex = -1);
bool ReadWizardFloat(int id, float& value, int objectIndex = -1);
bool ReadWizardString(int id, std::string& value, int objectIndex = -1);
