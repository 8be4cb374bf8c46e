/*
 * Keeps a message's data as a list of named fields, each holding one or more values of a single
 * type. The typed Add methods go through Fields::Add, which extends an existing field or starts a
 * new one. The Find methods go through Fields::Get, which checks name, type and index and lends a
 * pointer into the storage, or through Copy, which copies the value out. Nothing here takes a
 * lock, so threads that share a message must arrange their own turns.
 */
#include "platform/app/Message.h"

#include <cstring>
#include <variant>
#include <vector>

namespace {

using Value = std::variant<int32, int64, float, bool, BPoint, std::string, const void*>;

// values is never empty: Add creates a field together with its first value, and MakeEmpty drops
// whole fields. Add and Get depend on this when they call front() to learn the type.
struct Field {
    std::string name;
    std::vector<Value> values;  // all of one type
};

}  // namespace

struct BMessage::Fields {
    std::vector<Field> fields;  // in the order they were added

    // The result points into the vector, so it can dangle once a new field is added or the list is
    // cleared.
    Field* Find(const char* name) {
        if (!name) return nullptr;
        for (Field& f : fields)
            if (f.name == name) return &f;
        return nullptr;
    }
    const Field* Find(const char* name) const { return const_cast<Fields*>(this)->Find(name); }

    template <class T>
    status_t Add(const char* name, T value) {
        if (!name) return B_BAD_VALUE;
        if (Field* f = Find(name)) {
            // The first value fixes the type: after AddInt32("x", 1), AddInt64("x", 2) gives
            // B_BAD_TYPE and leaves the field unchanged.
            if (!std::holds_alternative<T>(f->values.front())) return B_BAD_TYPE;
            f->values.emplace_back(std::move(value));
            return B_OK;
        }
        fields.push_back(Field{name, {Value(std::move(value))}});
        return B_OK;
    }

    template <class T>
    status_t Get(const char* name, int32 index, const T** out) const {
        if (!name) return B_BAD_VALUE;
        const Field* f = Find(name);
        if (!f) return B_NAME_NOT_FOUND;
        if (!std::holds_alternative<T>(f->values.front())) return B_BAD_TYPE;
        // Tested last, so a wrong type is reported ahead of a bad index.
        if (index < 0 || size_t(index) >= f->values.size()) return B_BAD_INDEX;
        *out = &std::get<T>(f->values[size_t(index)]);
        return B_OK;
    }

    template <class T, class Out>
    status_t Copy(const char* name, int32 index, Out* out) const {
        if (!out) return B_BAD_VALUE;
        const T* v = nullptr;
        status_t s = Get<T>(name, index, &v);
        // Written on success only, so a default the caller put there survives a failed lookup.
        if (s == B_OK) *out = *v;
        return s;
    }
};

BMessage::BMessage() : mFields(std::make_unique<Fields>()) {}
BMessage::BMessage(uint32 w) : what(w), mFields(std::make_unique<Fields>()) {}
// Copies the fields themselves, so the two messages then change independently; a pointer field
// holds the same address in both.
BMessage::BMessage(const BMessage& other)
    : what(other.what), mFields(std::make_unique<Fields>(*other.mFields)) {}
BMessage& BMessage::operator=(const BMessage& other) {
    if (this != &other) {
        what = other.what;
        *mFields = *other.mFields;
    }
    return *this;
}
// Defined here because unique_ptr needs the complete Fields type to delete it.
BMessage::~BMessage() = default;

status_t BMessage::AddInt32(const char* name, int32 value) { return mFields->Add(name, value); }
status_t BMessage::AddInt64(const char* name, int64 value) { return mFields->Add(name, value); }
status_t BMessage::AddFloat(const char* name, float value) { return mFields->Add(name, value); }
status_t BMessage::AddBool(const char* name, bool value) { return mFields->Add(name, value); }
status_t BMessage::AddPoint(const char* name, BPoint value) { return mFields->Add(name, value); }
status_t BMessage::AddString(const char* name, const char* value) {
    if (!value) return B_BAD_VALUE;
    return mFields->Add(name, std::string(value));
}
status_t BMessage::AddPointer(const char* name, const void* value) {
    return mFields->Add(name, value);
}

status_t BMessage::FindInt32(const char* name, int32* value) const {
    return mFields->Copy<int32>(name, 0, value);
}
status_t BMessage::FindInt32(const char* name, int32 index, int32* value) const {
    return mFields->Copy<int32>(name, index, value);
}
int32 BMessage::FindInt32(const char* name, int32 index) const {
    int32 value = 0;
    return FindInt32(name, index, &value) == B_OK ? value : 0;
}
status_t BMessage::FindInt64(const char* name, int64* value) const {
    return mFields->Copy<int64>(name, 0, value);
}
status_t BMessage::FindFloat(const char* name, float* value) const {
    return mFields->Copy<float>(name, 0, value);
}
status_t BMessage::FindBool(const char* name, bool* value) const {
    return mFields->Copy<bool>(name, 0, value);
}
status_t BMessage::FindPoint(const char* name, BPoint* value) const {
    return mFields->Copy<BPoint>(name, 0, value);
}
status_t BMessage::FindString(const char* name, const char** value) const {
    if (!value) return B_BAD_VALUE;
    const std::string* s = nullptr;
    status_t status = mFields->Get<std::string>(name, 0, &s);
    // Lends the stored string's own characters: copy them if they must outlive a change to the
    // message or its destruction.
    if (status == B_OK) *value = s->c_str();
    return status;
}
status_t BMessage::FindPointer(const char* name, void** value) const {
    if (!value) return B_BAD_VALUE;
    const void* const* p = nullptr;
    status_t status = mFields->Get<const void*>(name, 0, &p);
    if (status == B_OK) *value = const_cast<void*>(*p);
    return status;
}

bool BMessage::HasField(const char* name) const { return mFields->Find(name) != nullptr; }
// Counts names, not values: two AddInt32 calls with one name make one field.
int32 BMessage::CountFields() const { return int32(mFields->fields.size()); }
status_t BMessage::MakeEmpty() {
    mFields->fields.clear();
    return B_OK;
}
