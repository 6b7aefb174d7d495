// Object.cpp -- object identity and the life token handed to Ref handles.
#include "engine/core/Object.h"

namespace engine {

namespace {
std::uint64_t g_nextId = 1;
}

Object::Object() : token_(new LifeToken{this, 1}), id_(g_nextId++) {}

Object::~Object() {
    token_->target = nullptr;
    if (--token_->refs == 0) delete token_;
}

}  // namespace engine
