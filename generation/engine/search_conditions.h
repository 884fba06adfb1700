#pragma once
// The soft conditions that the search demands at graded levels of a member
// m (a session index) whose ring has its anchor at cell a. Each returns 1
// when the member passes, 0 when it fails (the preference test also 2 for a
// member on an obligatory cell); level 0 passes unless said.

namespace generation {

// Preferences and prohibitions of the line, group, teacher and room.
int ComprobarPreferencias(int m, int a, int nivel);
// No gaps in the teacher's day: nivel 0, 1, 2, or 100 (no gap at all).
int ComprobarContiguidad(int m, int a, int nivel);
// The teacher's minimum and maximum sessions a day. profesor -1 takes the
// member's teacher; m may be -1 and a -1 to test the whole timetable.
int ComprobarMinimoSesiones(int profesor, int m, int a, int nivel);
// Heavy subjects spread over the week and placed by PondAltaModo.
int ComprobarPonderacion(int m, int a, int nivel);

// Whether line l has an alternation code (remembered within a search).
bool LineaConAlternancia(int l);

// The class half hours of teacher t the contiguity test plans with.
int HorasClaseProfesor(int t);

}  // namespace generation
