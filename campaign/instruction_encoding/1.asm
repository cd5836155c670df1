put 42
put 0
put 255
