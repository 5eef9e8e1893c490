modal exit=0
