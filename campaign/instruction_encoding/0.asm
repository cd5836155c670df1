put 7
put 200
