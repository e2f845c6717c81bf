// The command shell's launcher of the mesh programs. Provided by whoever wires the launchers
// into the executor; declared here for the MCT, MPT, MND and MRG commands.
#pragma once

namespace korvid::executor {

// Writes the model (with the current command items) to $KALVEN.BIN, starts the mesh program of
// the current keyword (MCT GRELTAN, MPT PELDRIN, MND ZENTIK, MRG VOSKAM), waits, reads the model
// back and reports by the run status word.
void MOBREX();

} // namespace korvid::executor
