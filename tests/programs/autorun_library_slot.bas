' Slot 3 is the library's while there is one: AUTORUN 3 runs nothing
OPTION AUTORUN 3
CPU RESTART
