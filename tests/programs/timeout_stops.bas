PRINT "spinning"
DO
LOOP
