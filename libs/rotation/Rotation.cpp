#include "libs/rotation/Rotation.h"
#include "libs/rotation/RotationCore.h"

#define MQ_EXPORT extern "C" __attribute__((visibility("default")))

MQ_EXPORT HGLOBAL _DoRotation90(HGLOBAL dib) {
    return DoRotation(dib, 90.0f, 0);
}
MQ_EXPORT HGLOBAL _DoRotation180(HGLOBAL dib) {
    return DoRotation(dib, 180.0f, 0);
}
MQ_EXPORT HGLOBAL _DoRotation270(HGLOBAL dib) {
    return DoRotation(dib, 270.0f, 0);
}
