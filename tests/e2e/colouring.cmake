lumiweft_add_journey(e2e_colouring SOURCES colouring.cpp TIMEOUT 120)
