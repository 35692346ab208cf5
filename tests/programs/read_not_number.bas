DATA "abc"
READ N
