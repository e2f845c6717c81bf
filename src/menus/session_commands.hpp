// Handlers of the session, command-file, data-file, environment and inspection commands: UNDO,
// SAVE, F, FILE, M, MACRO, RECORD, ENDREC, MOP, READ, READB, REOMAT, STATUS, ACTNUM, INACTNUM,
// CMD, INIKVD, TRANSE and DISPC.
#pragma once

namespace korvid::menus {

void RUNDO(bool& flag);
void RSAVE(bool& flag);

void RFI(bool& flag);
void RFILE(bool& flag);
void RMAC(bool& flag);
void RMACRO(bool& flag);
void RRECORD(bool& flag);
void RENDREC(bool& flag);
void ROPEN(bool& flag);

void RREAD(bool& flag);
void RREADBI(bool& flag);
void RREOMAT(bool& flag);

void RSTATUS(bool& flag);
void RACTNUM(bool& flag);
void RINACTNUM(bool& flag);
void RCMD(bool& flag);
void RINIKVD(bool& flag);

void RTRANSE(bool& flag);
void RDISPC(bool& flag);

// Hangs these handlers on the keyword dispatch; false names a routine it lacks.
bool register_session_handlers();
// Forgets the handlers' remembered values (tests).
void reset_session_handlers();

} // namespace korvid::menus
