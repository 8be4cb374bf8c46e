// BMessage: a code and named fields. Fields are looked up by name and index;
// a missing field is an error and, for the value-returning finders, reads as 0.
#pragma once

#include <memory>
#include <string>

#include "platform/interface/Geometry.h"
#include "platform/kernel/KernelTypes.h"

// Declaring the copy operations suppresses the implicit moves, so std::move on a message still
// copies its fields. That keeps mFields non-null for the whole life of a message, and the methods
// use it without a check.
class BMessage {
public:
    uint32 what = 0;

    BMessage();
    explicit BMessage(uint32 what);
    BMessage(const BMessage& other);
    BMessage& operator=(const BMessage& other);
    ~BMessage();

    status_t AddInt32(const char* name, int32 value);
    status_t AddInt64(const char* name, int64 value);
    status_t AddFloat(const char* name, float value);
    status_t AddBool(const char* name, bool value);
    status_t AddPoint(const char* name, BPoint value);
    status_t AddString(const char* name, const char* value);
    // Stores the address alone: the message neither copies nor frees what it points to.
    status_t AddPointer(const char* name, const void* value);

    // The finders without an index read the first value added under the name.
    status_t FindInt32(const char* name, int32* value) const;
    status_t FindInt32(const char* name, int32 index, int32* value) const;
    int32 FindInt32(const char* name, int32 index = 0) const;  // 0 when missing
    status_t FindInt64(const char* name, int64* value) const;
    status_t FindFloat(const char* name, float* value) const;
    status_t FindBool(const char* name, bool* value) const;
    status_t FindPoint(const char* name, BPoint* value) const;
    status_t FindString(const char* name, const char** value) const;
    status_t FindPointer(const char* name, void** value) const;

    bool HasField(const char* name) const;
    int32 CountFields() const;
    // Drops the fields but leaves what as it was.
    status_t MakeEmpty();

private:
    struct Fields;
    std::unique_ptr<Fields> mFields;
};
