lumiweft_add_journey(e2e_persistence SOURCES persistence.cpp TIMEOUT 150)
