// Command and control identifiers. The numbers are the program's own command
// ids; every QAction carries its id in data() and its name in objectName().
#pragma once

// Framework commands reached through menus, keys or buttons.
constexpr int ID_FILE_NEW = 57600;
constexpr int ID_FILE_OPEN = 57601;
constexpr int ID_FILE_SAVE = 57603;
constexpr int ID_FILE_PRINT_SETUP = 57606;
constexpr int ID_FILE_PRINT = 57607;
constexpr int ID_EDIT_COPY = 57634;
constexpr int ID_EDIT_CUT = 57635;
constexpr int ID_EDIT_PASTE = 57637;
constexpr int ID_EDIT_UNDO = 57643;
constexpr int ID_APP_ABOUT = 57664;
constexpr int ID_APP_EXIT = 57665;
constexpr int ID_NEXT_PANE = 57680;
constexpr int ID_PREV_PANE = 57681;

// The program's own commands.
constexpr int ID_READ = 32772;
constexpr int ID_PROPERTIES = 32775;
constexpr int ID_SHOW_GRID = 32776;
constexpr int ID_BATCH_TEST = 32777;
constexpr int ID_ZOOM_X2 = 32779;
constexpr int ID_SHOW_WHOLE_REGION = 32780;   // Show > Whole Image Region (also a double-click)

// Standard dialog buttons.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

// Frame children.
constexpr int AFX_IDW_TOOLBAR = 59392;
constexpr int AFX_IDW_STATUS_BAR = 59393;
