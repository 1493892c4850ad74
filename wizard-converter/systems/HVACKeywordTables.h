#pragma once

// Fixed tables that turn wizard codes of the HVAC wizard into texts of the
// input language.

// The abbreviation of system type codes 1-32, written after SYSTEM TYPE and
// into names; null for any other code.
const char* GetSystemTypeAbbrev(int code);
