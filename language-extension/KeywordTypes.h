/*
 * Sorts keyword type codes into numeric and symbolic ones by two fixed sets with no code in
 * common; a code in neither, such as 4, gets false from both.
 */
#pragma once

// Kinds of keyword type codes.
namespace tolvane {

inline bool IsNumeric(int type) {
    switch (type) {
        case 1:
        case 5:
        case 6:
        case 7:
        case 11:
        case 15:
        case 16:
            return true;
        default:
            return false;
    }
}

inline bool IsSymbolic(int type) {
    switch (type) {
        case 2:
        case 3:
        case 8:
        case 10:
        case 12:
        case 13:
        case 18:
            return true;
        default:
            return false;
    }
}

}  // namespace tolvane
