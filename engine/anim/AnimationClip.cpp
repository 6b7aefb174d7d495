// AnimationClip.cpp -- sampling keyframe tracks and reading clips from their JSON form.
//
// JSON form:
//   {"length": 1.0, "wrap": "Loop",
//    "tracks": [{"path": "Arm/Hand", "property": "position", "ease": "InOut",
//                "keys": [{"time": 0, "value": [0, 0, 0]}, [0.5, [0, 1, 0]]]},
//               {"property": "rotation", "keys": [[0, [0, 0, 0]], [1, [0, 360, 0]]]}],
//    "events": [{"time": 0.5, "function": "Fire", "arg": 2}]}
// Rotation keys of three numbers are Euler degrees, of four a quaternion [x, y, z, w]. An event argument is
// an int, a float or a string ("int" / "float" / "string" keys force the kind).
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <nlohmann/json.hpp>

namespace engine {

namespace {
// Builds keyframed clips, in code or from JSON, and evaluates their tracks at a given time. Both
// routes sort the keys before storing a track and then let coverKeys() stretch the clip length.
// Sampling depends on that order: segment() binary-searches for the pair of keys around the time,
// shape() eases the position between them, and the sample functions interpolate. The name tables
// serve parsing as well as enumNames(), and their order must match the enums, because a table
// index is cast straight to the enum value.
constexpr std::array<std::string_view, 3> kWrapNames{"Once", "Loop", "ClampForever"};
constexpr std::array<std::string_view, 5> kEaseNames{"Linear", "In", "Out", "InOut", "Step"};

// Maps 0..1 to 0..1 with both ends fixed. At u = 0.5, In gives 0.25, Out 0.75 and InOut 0.5; Step
// stays at 0 until u reaches 1.
float shape(Ease e, float u) {
    switch (e) {
        case Ease::Linear:
            return u;
        case Ease::In:
            return u * u;
        case Ease::Out:
            return 1.0f - (1.0f - u) * (1.0f - u);
        case Ease::InOut:
            return u * u * (3.0f - 2.0f * u);
        case Ease::Step:
            return u >= 1.0f ? 1.0f : 0.0f;
    }
    return u;
}

// Index i of the segment [keys[i], keys[i+1]] holding t, and t's eased position inside it.
template <class Key>
std::size_t segment(const std::vector<Key>& keys, float t, Ease ease, float& u) {
    // Finds the first key later than t and steps back one. With keys at 0, 1 and 3, t = 1 gives
    // segment 1 with u = 0, and t = 2 gives segment 1 with a linear u of 0.5. Among keys sharing
    // time t, the last one is taken.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    std::size_t i = it == keys.begin() ? 0 : static_cast<std::size_t>(it - keys.begin()) - 1;
    // At or past the last key there is no segment to the right. The last index is returned, and
    // callers must test i + 1 against the size before reading the next key.
    if (i + 1 >= keys.size()) {
        u = 0;
        return keys.size() - 1;
    }
    const float span = keys[i + 1].time - keys[i].time;
    // A time before the first key clamps to u = 0 and so holds that key's value. The span test
    // avoids dividing by zero when two keys share a time; u = 1 then selects the second of them.
    u = span > 0 ? shape(ease, clamp01((t - keys[i].time) / span)) : 1.0f;
    return i;
}

std::string lower(std::string s) {
    // The cast to unsigned char is required: tolower() is undefined for negative char values other
    // than EOF.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool readNumber(const nlohmann::json& j, float& out) {
    if (!j.is_number()) return false;
    out = j.get<float>();
    return true;
}

// Demands exactly n numbers. On failure, out may already be partly overwritten, so callers must
// discard it.
bool readNumbers(const nlohmann::json& j, std::size_t n, float* out) {
    if (!j.is_array() || j.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (!readNumber(j[i], out[i])) return false;
    return true;
}

// Matches names without regard to case and leaves out unchanged when nothing matches, so a track
// without a valid ease is never silently altered.
bool readEase(const nlohmann::json& j, Ease& out) {
    if (!j.is_string()) return false;
    const std::string s = lower(j.get<std::string>());
    for (std::size_t i = 0; i < kEaseNames.size(); ++i)
        if (lower(std::string(kEaseNames[i])) == s) {
            out = static_cast<Ease>(i);
            return true;
        }
    return false;
}
}  // namespace

std::span<const std::string_view> enumNames(WrapMode) {
    return kWrapNames;
}
std::span<const std::string_view> enumNames(Ease) {
    return kEaseNames;
}

// Reads the last element as the latest time, which holds only for sorted keys. Only quaternion
// rotations live in the second list; every other kind of track, Euler rotation included, uses
// vectors.
float AnimationTrack::lastKeyTime() const {
    if (property == TrackProperty::Rotation && !euler) return rotations.empty() ? 0 : rotations.back().time;
    return vectors.empty() ? 0 : vectors.back().time;
}

Vec3 AnimationTrack::sampleVector(float t) const {
    // An empty scale track yields one, not zero, so that it does not collapse the object.
    if (vectors.empty()) return property == TrackProperty::Scale ? Vec3::one : Vec3::zero;
    float u = 0;
    const std::size_t i = segment(vectors, t, ease, u);
    if (i + 1 >= vectors.size()) return vectors[i].value;
    return lerpUnclamped(vectors[i].value, vectors[i + 1].value, u);
}

Quat AnimationTrack::sampleRotation(float t) const {
    // Angles are interpolated as plain numbers before conversion: halfway from 0 to 360 degrees is
    // 180, whereas as quaternions both keys would stand for the same orientation.
    if (euler) return Quat::euler(sampleVector(t));
    if (rotations.empty()) return Quat::identity();
    float u = 0;
    const std::size_t i = segment(rotations, t, ease, u);
    if (i + 1 >= rotations.size()) return rotations[i].value;
    return slerp(rotations[i].value, rotations[i + 1].value, u);
}

// Only ever lengthens the clip, so a longer length that was set earlier survives.
void AnimationClip::coverKeys(const AnimationTrack& t) {
    length_ = std::max(length_, t.lastKeyTime());
}

namespace {
template <class Key>
void sortKeys(std::vector<Key>& keys) {
    // Stable, so keys with equal times keep the order they were given in. Two keys at one time
    // thus make a jump: the first ends the segment before it and the second begins the next.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}
}  // namespace

// The returned reference points into tracks_, so adding another track may invalidate it. Changing
// key times through it neither sorts them again nor updates the length.
AnimationTrack& AnimationClip::addPosition(std::string path, std::vector<VecKey> keys, Ease ease) {
    sortKeys(keys);
    tracks_.push_back({std::move(path), TrackProperty::Position, ease, false, std::move(keys), {}});
    coverKeys(tracks_.back());
    return tracks_.back();
}

AnimationTrack& AnimationClip::addScale(std::string path, std::vector<VecKey> keys, Ease ease) {
    sortKeys(keys);
    tracks_.push_back({std::move(path), TrackProperty::Scale, ease, false, std::move(keys), {}});
    coverKeys(tracks_.back());
    return tracks_.back();
}

AnimationTrack& AnimationClip::addEulerRotation(std::string path, std::vector<VecKey> keys, Ease ease) {
    sortKeys(keys);
    tracks_.push_back({std::move(path), TrackProperty::Rotation, ease, true, std::move(keys), {}});
    coverKeys(tracks_.back());
    return tracks_.back();
}

AnimationTrack& AnimationClip::addRotation(std::string path, std::vector<QuatKey> keys, Ease ease) {
    sortKeys(keys);
    // Unit length is restored here once, so sampling can pass the keys to slerp() as they are.
    for (auto& k : keys) k.value = k.value.normalized();
    tracks_.push_back({std::move(path), TrackProperty::Rotation, ease, false, {}, std::move(keys)});
    coverKeys(tracks_.back());
    return tracks_.back();
}

// A negative time becomes 0. Unlike events read by fromJson(), one added here does not lengthen
// the clip.
void AnimationClip::addEvent(float time, std::string function, Value arg) {
    events_.push_back({time < 0 ? 0 : time, std::move(function), std::move(arg)});
    sortEvents();
}

void AnimationClip::sortEvents() {
    // The event search walks this list in order, so sorting makes events fire by time; stability
    // keeps events at the same time in the order they were added.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

float AnimationClip::localTime(double t, bool loop) const {
    if (length_ <= 0) return 0;
    if (loop) {
        // Taking the floor makes negative times wrap forwards too: with length 1, t = 2.5 gives
        // 0.5 and t = -0.25 gives 0.75.
        const double r = t - std::floor(t / length_) * length_;
        // Rounding can bring the remainder up to the full length for a tiny negative t; that
        // counts as the start of the next pass.
        return static_cast<float>(r >= length_ ? 0.0 : r);
    }
    return static_cast<float>(t < 0 ? 0.0 : (t > length_ ? length_ : t));
}

// Checks the input strictly and stops at the first problem, with its position in the error text.
// out is reset at once and filled along the way, so after a failure it may hold part of a clip and
// should not be used.
bool AnimationClip::fromJson(const nlohmann::json& j, std::string name, AnimationClip& out,
                             std::string& error) {
    out = AnimationClip(std::move(name), 0);
    if (!j.is_object()) {
        error = "a clip is an object with \"tracks\" and \"events\"";
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        // The clip takes its name from the argument; a "name" key is accepted but not read.
        if (key != "length" && key != "wrap" && key != "tracks" && key != "events" && key != "name") {
            error = "unknown clip key \"" + key + "\"";
            return false;
        }
    }
    // Negative means not declared. A negative number in the file passes the check below and ends
    // up treated the same way.
    float declared = -1;
    if (auto it = j.find("length"); it != j.end() && !readNumber(*it, declared)) {
        error = "length: expected seconds";
        return false;
    }
    if (auto it = j.find("wrap"); it != j.end()) {
        // A value that is not a string becomes empty text, which matches no wrap name and so
        // reaches the same error.
        const std::string w = it->is_string() ? lower(it->get<std::string>()) : "";
        std::size_t i = 0;
        while (i < kWrapNames.size() && lower(std::string(kWrapNames[i])) != w) ++i;
        if (i == kWrapNames.size()) {
            error = "wrap: expected Once, Loop or ClampForever";
            return false;
        }
        out.wrap_ = static_cast<WrapMode>(i);
    }
    if (auto tracks = j.find("tracks"); tracks != j.end()) {
        if (!tracks->is_array()) {
            error = "tracks: expected a list";
            return false;
        }
        for (std::size_t ti = 0; ti < tracks->size(); ++ti) {
            const auto& tj = (*tracks)[ti];
            const std::string where = "tracks[" + std::to_string(ti) + "]";
            if (!tj.is_object()) {
                error = where + ": expected an object";
                return false;
            }
            AnimationTrack track;
            if (auto p = tj.find("path"); p != tj.end()) {
                if (!p->is_string()) {
                    error = where + ".path: expected \"Child/Grandchild\"";
                    return false;
                }
                track.path = p->get<std::string>();
            }
            // A missing property and one of the wrong type both become empty text and are rejected
            // by the final branch below.
            const std::string prop = tj.contains("property") && tj["property"].is_string()
                                         ? lower(tj["property"].get<std::string>())
                                         : "";
            if (prop == "position" || prop == "localposition")
                track.property = TrackProperty::Position;
            else if (prop == "rotation" || prop == "localrotation" || prop == "euler")
                track.property = TrackProperty::Rotation;
            else if (prop == "scale" || prop == "localscale")
                track.property = TrackProperty::Scale;
            else {
                error = where + ".property: expected position, rotation or scale";
                return false;
            }
            if (auto e = tj.find("ease"); e != tj.end() && !readEase(*e, track.ease)) {
                error = where + ".ease: expected Linear, In, Out, InOut or Step";
                return false;
            }
            auto keys = tj.find("keys");
            if (keys == tj.end() || !keys->is_array() || keys->empty()) {
                error = where + ".keys: expected a non-empty list of keys";
                return false;
            }
            // Starts as Euler, and the first key may switch it to quaternions. After that every
            // key must be of the same kind, since the two kinds are stored in separate lists.
            track.euler = true;
            for (std::size_t ki = 0; ki < keys->size(); ++ki) {
                const auto& kj = (*keys)[ki];
                const std::string kwhere = where + ".keys[" + std::to_string(ki) + "]";
                const nlohmann::json* tv = nullptr;
                const nlohmann::json* vv = nullptr;
                if (kj.is_array() && kj.size() == 2) {
                    tv = &kj[0];
                    vv = &kj[1];
                } else if (kj.is_object() && kj.contains("time") && kj.contains("value")) {
                    tv = &kj["time"];
                    vv = &kj["value"];
                }
                float time = 0;
                // tv and vv are set together, so a non-null tv also guarantees vv for the code
                // below.
                if (!tv || !readNumber(*tv, time) || time < 0) {
                    error = kwhere + ": expected {\"time\": seconds, \"value\": [...]} or [time, value]";
                    return false;
                }
                float v[4] = {0, 0, 0, 1};
                // Four numbers mean a quaternion only on a rotation track; on position or scale
                // they fall through to the three-number check and fail there.
                const bool quat =
                    track.property == TrackProperty::Rotation && vv->is_array() && vv->size() == 4;
                if (quat) {
                    // The first key is exempt because euler still has its starting value then and
                    // says nothing about earlier keys.
                    if (ki > 0 && track.euler) {
                        error =
                            kwhere + ": a rotation track is keyed all in Euler angles or all in quaternions";
                        return false;
                    }
                    track.euler = false;
                    if (!readNumbers(*vv, 4, v)) {
                        error = kwhere + ": expected [x, y, z, w]";
                        return false;
                    }
                    track.rotations.push_back({time, Quat{v[0], v[1], v[2], v[3]}.normalized()});
                } else {
                    if (!track.euler) {
                        error =
                            kwhere + ": a rotation track is keyed all in Euler angles or all in quaternions";
                        return false;
                    }
                    // A single number scales evenly: 2 becomes (2, 2, 2).
                    if (vv->is_number() && track.property == TrackProperty::Scale) {
                        v[0] = v[1] = v[2] = vv->get<float>();
                    } else if (!readNumbers(*vv, 3, v)) {
                        error = kwhere + ": expected [x, y, z]";
                        return false;
                    }
                    track.vectors.push_back({time, Vec3{v[0], v[1], v[2]}});
                }
            }
            // The flag was only a working value for position and scale; clearing it gives them the
            // same state as tracks built in code.
            if (track.property != TrackProperty::Rotation) track.euler = false;
            sortKeys(track.vectors);
            sortKeys(track.rotations);
            out.tracks_.push_back(std::move(track));
            // Uses the stored track, because the local one has been moved from.
            out.coverKeys(out.tracks_.back());
        }
    }
    if (auto events = j.find("events"); events != j.end()) {
        if (!events->is_array()) {
            error = "events: expected a list";
            return false;
        }
        for (std::size_t ei = 0; ei < events->size(); ++ei) {
            const auto& ej = (*events)[ei];
            const std::string where = "events[" + std::to_string(ei) + "]";
            AnimationEvent ev;
            if (!ej.is_object() || !ej.contains("time") || !readNumber(ej["time"], ev.time) || ev.time < 0 ||
                !ej.contains("function") || !ej["function"].is_string()) {
                error = where + ": expected {\"time\": seconds, \"function\": \"Name\"}";
                return false;
            }
            ev.function = ej["function"].get<std::string>();
            // Counts the keys besides time and function, so that an event giving both "arg" and
            // "int", for example, is rejected after the loop.
            int given = 0;
            for (auto it = ej.begin(); it != ej.end(); ++it) {
                const std::string& k = it.key();
                const auto& v = it.value();
                if (k == "time" || k == "function") continue;
                ++given;
                // Integers must be tested first, because is_number() is true for them as well. So
                // "arg": 2 stays an int, "arg": 2.0 becomes a float, and "float": 2 is turned into
                // a float.
                if (k == "arg" && v.is_number_integer())
                    ev.arg = Value(v.get<int>());
                else if ((k == "arg" || k == "float") && v.is_number())
                    ev.arg = Value(v.get<float>());
                else if (k == "int" && v.is_number_integer())
                    ev.arg = Value(v.get<int>());
                else if ((k == "arg" || k == "string") && v.is_string())
                    ev.arg = Value(v.get<std::string>());
                else {
                    error = where + "." + k + ": expected one argument \"arg\" (int, float or string)";
                    return false;
                }
            }
            if (given > 1) {
                error = where + ": an event takes at most one argument";
                return false;
            }
            out.events_.push_back(std::move(ev));
        }
        out.sortEvents();
    }
    // Events lengthen the clip as keys do: keys up to 1.0 and an event at 1.5 give a length of
    // 1.5.
    for (const auto& e : out.events_) out.length_ = std::max(out.length_, e.time);
    // Comes last so that a declared length overrides what was gathered, even when it is shorter:
    // with keys up to 2.0 and a declared 1.5, the clip ends at 1.5.
    if (declared >= 0) out.length_ = declared;
    return true;
}

}  // namespace engine
