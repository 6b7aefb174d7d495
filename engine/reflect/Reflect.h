// Reflect.h -- everything a component's source file needs to describe its fields and operations.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/FieldType.h"
#include "engine/reflect/RefField.h"
#include "engine/reflect/TypeInfo.h"
