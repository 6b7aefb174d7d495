// UiHandler.cpp -- calling handler operations through the reflection registry, and loading their arguments.
#include "engine/ui/UiHandler.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

// Turns a JSON scalar into the Value the operation is later called with. Null becomes none, which
// invoke treats as a missing argument; an array or object is reported through ctx and leaves the
// previous value in place.
void FieldTypeOf<UiArgument>::load(void* p, const nlohmann::json& j, LoadContext& ctx) const {
    Value& v = static_cast<UiArgument*>(p)->value;
    // The integer test has to come before the general number test, which integers also pass: 3 is
    // stored as a 64-bit integer, 3.0 as a double.
    if (j.is_null())
        v = Value();
    else if (j.is_boolean())
        v = Value(j.get<bool>());
    else if (j.is_number_integer())
        v = Value(j.get<std::int64_t>());
    else if (j.is_number())
        v = Value(j.get<double>());
    else if (j.is_string())
        v = Value(j.get<std::string>());
    else
        ctx.fail("a handler argument is a bool, a number or a string, found " + j.dump());
}

void UiHandler::reflect(RecordBuilder<UiHandler>& r) {
    r.field("target", &UiHandler::target)
        .field("operation", &UiHandler::operation)
        .field("argument", &UiHandler::argument)
        .field("passValue", &UiHandler::passValue)
        .field("passSender", &UiHandler::passSender);
}

// Searches the way invoke does without calling anything, and returns at the first component that
// settles the answer. Both must keep the same search order and arity limit, or this check would
// disagree with the click.
std::string UiHandler::problem() const {
    // A handler without a target is reported when clicked: the scene may still be given one.
    const GameObject* object = target.get();
    if (!object) return {};
    std::string_view typeName;
    std::string_view opName = operation;
    // Splits at the last dot, so the type part may itself contain dots: "A.B.Run" gives "A.B" and
    // "Run", while plain "Run" leaves typeName empty.
    if (auto dot = opName.rfind('.'); dot != std::string_view::npos) {
        typeName = opName.substr(0, dot);
        opName = opName.substr(dot + 1);
    }
    const TypeInfo* named = nullptr;
    if (!typeName.empty()) {
        named = TypeRegistry::instance().find(typeName);
        if (!named) return "handler \"" + operation + "\": no component type \"" + std::string(typeName) + "\"";
    }
    for (const auto& c : object->components()) {
        if (named && !c->typeInfo().isA(*named)) continue;
        const OpInfo* op = c->typeInfo().findOp(opName);
        if (!op) continue;
        if (op->arity > 1)
            return "handler \"" + operation + "\": the operation takes " + std::to_string(op->arity) +
                   " arguments, a handler passes at most one";
        return {};
    }
    if (opName == "SetActive" && !named && argument.value.isBool()) return {};
    return "handler \"" + operation + "\": no component of " + object->path() + " has this operation";
}

// Calls at most one component. The first match in component order ends the search whether its call
// succeeds or fails, so a later component with the same operation is no fallback.
bool UiHandler::invoke(const Value* passed, Component* sender) const {
    GameObject* object = target.get();
    if (!object || object->isDestroyed()) {
        log().error("UI handler \"" + operation + "\" has no target (missing or removed)");
        return false;
    }
    std::string_view typeName;
    std::string_view opName = operation;
    if (auto dot = opName.rfind('.'); dot != std::string_view::npos) {
        typeName = opName.substr(0, dot);
        opName = opName.substr(dot + 1);
    }
    // A named local because arg is a reference that may bind to it and must stay valid through the
    // call. The sender comes first, then the passed value, then the fixed argument: with both
    // flags on and 0.5 passed, the operation gets the sender.
    const Value senderValue = passSender && sender ? Value(static_cast<Object*>(sender)) : Value();
    const Value& arg = passSender && sender ? senderValue : passValue && passed ? *passed : argument.value;

    // Handlers may add or remove components: walk a snapshot of handles.
    std::vector<Ref<Component>> components;
    for (auto& c : object->components()) components.emplace_back(c.get());
    for (auto& ref : components) {
        Component* c = ref.get();
        if (!c || c->isDestroyed()) continue;
        if (!typeName.empty()) {
            const TypeInfo* named = TypeRegistry::instance().find(typeName);
            if (!named || !c->typeInfo().isA(*named)) continue;
        }
        const OpInfo* op = c->typeInfo().findOp(opName);
        if (!op) continue;
        if (op->arity > 1) {
            log().error("UI handler \"" + operation + "\" on " + object->path() + ": the operation takes " +
                        std::to_string(op->arity) + " arguments, a handler passes at most one");
            return false;
        }
        // Only a missing argument is refused here; one of the wrong type is left to op->call,
        // which reports it through ok.
        if (op->arity == 1 && arg.isNone()) {
            log().error("UI handler \"" + operation + "\" on " + object->path() + " needs an argument");
            return false;
        }
        bool ok = true;
        if (op->arity == 0)
            op->call(c, {}, ok);
        else
            op->call(c, std::span<const Value>(&arg, 1), ok);
        if (!ok) {
            log().error("UI handler \"" + operation + "\" on " + object->path() + ": argument " +
                        arg.toString() + " does not fit the operation");
            return false;
        }
        return true;
    }
    // Tested after the loop so that a component with its own SetActive takes precedence over
    // switching the object.
    if (opName == "SetActive" && typeName.empty() && arg.isBool()) {
        object->setActive(*arg.as<bool>());
        return true;
    }
    log().error("UI handler: no component of " + object->path() + " has the operation \"" + operation + "\"");
    return false;
}

}  // namespace engine
