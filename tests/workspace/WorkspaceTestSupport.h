// Helpers of the workspace tests: a registry key of this process only, and matrix checks.
#pragma once

#include "base/Registry.h"
#include "base/matrix4d.h"

#include <string>
#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

inline Registry::Key testKey(const std::string& what) {
#ifdef _WIN32
    const int id = _getpid();
#else
    const int id = getpid();
#endif
    const std::string name = "Veldana Test " + std::to_string(id) + " " + what;
    return Registry::openKey(name.c_str(), true);
}

inline float determinant3(const matrix4d& m) {
    const auto& a = m.m;
    return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
           a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
           a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
}
