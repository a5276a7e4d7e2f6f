#pragma once
// Closes every open window, last first, before the process ends. Stops at a
// window that refuses to close instead of trying it forever.
void subUnloadAllForms();
