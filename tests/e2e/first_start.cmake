lumiweft_add_journey(e2e_first_start SOURCES first_start.cpp TIMEOUT 120)
