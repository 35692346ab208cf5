PRINT "slot two, boot "; MM.INFO(BOOT)
