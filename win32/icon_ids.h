/* The icon resources of the Windows programs. The shell numbers a program's icons in the order
   of their IDs: index 0, which it shows for the program file, is the program's own icon, and
   index 1, which the installer names as the icon of ".vma" files, the encrypted file's. */
#ifndef VM_WIN32_ICON_IDS_H
#define VM_WIN32_ICON_IDS_H

#define VM_ICON_PROGRAM 1
#define VM_ICON_DOCUMENT 2

#endif
