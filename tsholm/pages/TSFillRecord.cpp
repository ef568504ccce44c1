/*
 * Defines the virtual destructors that let a base pointer free a whole fill.
 */
#include "tsholm/pages/TSFillRecord.h"

TSFillRecordBase::~TSFillRecordBase() = default;
TSFillRecord::~TSFillRecord() = default;
