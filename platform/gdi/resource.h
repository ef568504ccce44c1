// Resources of a type of the program's own ("ANIGIF"): the file "<dir>/<type in lower case>/<id>"
// or "<id>.<any extension>" of the resource folder that LoadImage reads (GdiSetResourceDir), read
// whole on the first look-up and kept for the life of the process, as a module's resources are.
// A numbered type, or a type or name that would reach outside the folder, finds nothing.
#pragma once

#include "platform/gdi/gdi.h"

HRSRC FindResourceA(HMODULE hModule, LPCSTR name, LPCSTR type);
#define FindResource FindResourceA
HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo);
DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo);
LPVOID LockResource(HGLOBAL hResData);
