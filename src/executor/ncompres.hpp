// Deletion of unused nodes. Implemented by the geometry command family (deletion and
// renumbering of entities); declared here for the node-merge commands.
#pragma once

namespace korvid::executor {

// Deletes every node that no element uses, renumbering the connectivity.
void NCOMPRES();

} // namespace korvid::executor
