' A slot without a file runs nothing after the restart: the banner alone
OPTION AUTORUN 2
PRINT "first run"
CPU RESTART
