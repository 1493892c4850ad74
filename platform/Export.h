#pragma once
// Marks what a deliverable library exports; everything else stays hidden.
#define TRESK_EXPORT __attribute__((visibility("default")))
