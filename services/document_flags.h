#pragma once
// The document's flags and switches that the model and the search engine
// read: the switches of the general parameters kept in the document header,
// the version letter of the last document read, and the flags that tell the
// solution views to rebuild and whether they do so by themselves. The shell
// sets them (reading and writing documents and settings, the general
// parameters); the lower layers only read them, except that the session
// regeneration marks its work done.

namespace shell {

// The solution views must rebuild their sessions.
extern int SesionesActualizadas;
// The views rebuild their sessions by themselves when they are activated
// (a setting; the menu item "Reorganizar automáticamente").
extern int ReorganizacionAutomatica;

// Switches of the general parameters kept in the document header.
extern int SesionesEnMitadHora;
extern int VistaPrGrAs;
extern int MacrosPreferencias;
extern int NoNuevosNombres;

// The version letter (ninth character of the token) of the last document
// read; "R" for the documents written today.
extern char VersionHorario;

}  // namespace shell
