#pragma once
// Model class scripts on the script state: the class table of each model
// reference in "classtable", the object of each instance in "objecttable".

namespace vantor {

// Fills the models' script hooks (engine start-up).
void RegisterModelScriptHooks();

} // namespace vantor
